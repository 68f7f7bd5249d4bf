// The program speaks Spanish also where Qt draws its own texts (a text box's right-click menu,
// the file dialog) and where an error no procedure traps is reported to the user.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <map>
#include <QMenu>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "runtime/PrinterSurface.h"
#include "runtime/Runtime.h"
#include "support/QtPrinters.h"

namespace {

QStringList actionTexts(const QList<QAction*>& actions)
{
    QStringList out;
    for (const QAction* a : actions)
        if (!a->isSeparator())
            out << a->text().section('\t', 0, 0).remove('&');
    return out;
}

// The test process starts in the C locale: the Spanish texts come from the translation the
// runtime loads at start, whatever the locale.
TEST(SpanishTexts, QtsOwnMenusAndDialogsSpeakSpanish)
{
    QLineEdit box;
    box.setText("texto");
    std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    const QStringList items = actionTexts(menu->actions());
    for (const char* item : {"Deshacer", "Rehacer", "Cortar", "Copiar", "Pegar", "Seleccionar todo"})
        EXPECT_TRUE(items.contains(item)) << item << " not in " << items.join(", ").toStdString();

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QStringList buttons;
    for (const QPushButton* b : dialog.findChildren<QPushButton*>())
        buttons << b->text().remove('&');
    EXPECT_TRUE(buttons.contains("Abrir")) << buttons.join(", ").toStdString();
    EXPECT_TRUE(buttons.contains("Cancelar"));
}

// The texts a dialog shows: its title, labels, buttons, group titles, the entries of its lists,
// the tabs of its pages, and the headings and cells of its file list. Each page of a tab widget
// is shown in turn, as the user would pick it.
QStringList shownTexts(QWidget* dialog)
{
    QStringList texts{dialog->windowTitle()};
    const auto collect = [&] {
        for (QWidget* w : dialog->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(dialog))
                continue;
            if (auto* label = qobject_cast<QLabel*>(w))
                texts << label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                texts << button->text();
            else if (auto* group = qobject_cast<QGroupBox*>(w))
                texts << group->title();
            else if (auto* list = qobject_cast<QComboBox*>(w))
                for (int i = 0; i < list->count(); ++i)
                    texts << list->itemText(i);
            else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
                const QAbstractItemModel* m = view->model();
                const auto* header = view->findChild<QHeaderView*>();
                for (int c = 0; c < m->columnCount(view->rootIndex()); ++c) {
                    if (header && header->isVisibleTo(dialog) && header->isSectionHidden(c))
                        continue;
                    texts << m->headerData(c, Qt::Horizontal).toString();
                    for (int r = 0; r < m->rowCount(view->rootIndex()); ++r)
                        texts << m->index(r, c, view->rootIndex()).data().toString();
                }
            }
        }
    };
    collect();
    for (QTabWidget* tabs : dialog->findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(dialog))
            continue;
        for (int i = 0; i < tabs->count(); ++i) {
            texts << tabs->tabText(i);
            tabs->setCurrentIndex(i);
            collect();
        }
    }
    texts.removeAll(QString());
    return texts;
}

// The English words of Qt's dialogs that the Spanish translation of Qt lacks, and the words of an
// English date or file kind.
QStringList englishWordsIn(const QStringList& texts)
{
    static const QStringList english = {
        "Double", "Sided", "Printing", "Off", "Long", "Short", "side", "binding", "Advanced", "Pages",
        "Folder", "Drive", "File", "database", "Name", "Size", "Type", "Modified", "Print", "Cancel",
        "Options", "Properties", "Open", "Jan", "Apr", "Aug", "Dec"};
    static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
    QStringList found;
    for (const QString& text : texts)
        for (auto it = word.globalMatch(text); it.hasNext();) {
            const QString w = it.next().captured();
            if (english.contains(w))
                found << w + " (" + text + ")";
        }
    return found;
}

// Waits until the file list shows the folder's entries.
bool waitForEntries(QFileDialog& dialog, int entries)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        for (const QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>())
            if (view->isVisible() && view->objectName() == "treeView" &&
                view->model()->rowCount(view->rootIndex()) >= entries)
                return true;
    }
    return false;
}

// The file-open dialog as the program shows it, its list in detail: a folder and a database file
// of 3 December 2024.
TEST(SpanishTexts, TheFileDialogShowsNoEnglishWordAndSpanishDates)
{
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    QDir(program.path()).mkdir("datos");
    QFile file(QDir(program.path()).filePath("guia.mdb"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QDateTime modified(QDate(2024, 12, 3), QTime(10, 30));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();
    const QString before = rt::App::Path();
    rt::App::setPath(program.path());

    const std::unique_ptr<QFileDialog> dialog = rt::makeOpenDialog("Microsoft Access (*.mdb)|*.mdb|*.*|*.*", "");
    rt::App::setPath(before);
    dialog->setViewMode(QFileDialog::Detail);
    dialog->show();
    ASSERT_TRUE(waitForEntries(*dialog, 2));
    const QStringList texts = shownTexts(dialog.get());
    dialog->hide();

    EXPECT_TRUE(englishWordsIn(texts).isEmpty()) << englishWordsIn(texts).join(", ").toStdString();
    EXPECT_TRUE(texts.contains("Carpeta")) << texts.join(" | ").toStdString();
    // The date in the program's language, Spanish.
    EXPECT_EQ(QLocale().language(), QLocale::Spanish);
    EXPECT_TRUE(texts.contains(QLocale().toString(modified, QLocale::ShortFormat))) << texts.join(" | ").toStdString();
}

// The printer dialog as the program shows it, its options opened, then its properties dialog.
TEST(SpanishTexts, ThePrinterDialogAndItsPropertiesShowNoEnglishWord)
{
    QStringList printer, properties;
    rt::testing::resetPrinter();
    rt::testing::printerDialogNext([&](QPrintDialog& d) {
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text().contains(">>"))
                b->click();
        printer = shownTexts(&d);
        auto* button = d.findChild<QPushButton*>("properties");
        ASSERT_NE(button, nullptr);
        QTimer::singleShot(0, &d, [&] {
            if (QWidget* shown = QApplication::activeModalWidget(); shown && shown != &d) {
                properties = shownTexts(shown);
                static_cast<QDialog*>(shown)->reject();
            }
        });
        button->click();
    });
    EXPECT_THROW(rt::ShowPrinter(rt::cdlPDNoSelection | rt::cdlPDHidePrintToFile), base::Error);
    rt::testing::resetPrinter();

    ASSERT_FALSE(printer.isEmpty());
    ASSERT_FALSE(properties.isEmpty());
    EXPECT_TRUE(englishWordsIn(printer).isEmpty()) << englishWordsIn(printer).join(", ").toStdString();
    EXPECT_TRUE(englishWordsIn(properties).isEmpty()) << englishWordsIn(properties).join(", ").toStdString();
    for (const char* shown : {"Impresión a doble cara", "Desactivada", "Encuadernación por el lado largo",
                              "Encuadernación por el lado corto"})
        EXPECT_TRUE(printer.contains(QString::fromUtf8(shown))) << shown;
    EXPECT_TRUE(properties.contains("Avanzado")) << properties.join(" | ").toStdString();
}

TEST(SpanishTexts, ErrorReportsGiveTheSpanishDescriptionAndOnlyThenTheEnginesDetail)
{
    const struct {
        int number;
        const char* detail;
        QString report;
    } cases[] = {
        // The runtime's own English words only repeat the number's description: left out.
        {380, "Invalid property value", "Error 380: Valor de propiedad no válido."},
        {6, "Overflow", "Error 6: Desbordamiento."},
        {3021, "No current record.", "Error 3021: No hay ningún registro activo."},
        // The database engine's detail tells which table, field or file: kept, after the Spanish.
        {3078, "no such table: Distancias", "Error 3078: El motor de base de datos no encuentra la tabla. "
                                            "(no such table: Distancias)"},
        {3265, "Item 'Codigo' not found in this collection.",
         "Error 3265: No se encontró el elemento en esta colección. (Item 'Codigo' not found in this collection.)"},
        {75, "Cannot read '/datos/guia.mdb'.",
         "Error 75: Error de acceso a la ruta o al archivo. (Cannot read '/datos/guia.mdb'.)"},
        {482, "Printer error: the document could not be started.",
         "Error 482: Error de la impresora. (Printer error: the document could not be started.)"},
        // A number without a description of its own.
        {1234, "", "Error 1234: Error definido por la aplicación o por el objeto."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::errorReport(base::Error(c.number, c.detail)), c.report) << c.number;
}

// Every error number the program raises: each one named in base::err, and each one thrown as a
// plain number anywhere in the sources, with the place it comes from.
std::map<int, QString> raisedErrorNumbers()
{
    std::map<int, QString> numbers;
    const QString sources = QStringLiteral(VELMORA_SOURCE_DIR "/src");
    QFile header(sources + "/base/Error.h");
    EXPECT_TRUE(header.open(QIODevice::ReadOnly));
    const QString errors = QString::fromUtf8(header.readAll());
    const QString names = errors.section("namespace err {", 1).section("}  // namespace err", 0, 0);
    const QRegularExpression named(R"(inline\s+constexpr\s+int\s+(\w+)\s*=\s*(\d+)\s*;)");
    for (const auto& m : named.globalMatch(names))
        numbers[m.captured(2).toInt()] = "base::err::" + m.captured(1);

    const QRegularExpression thrown(R"(\bError\(\s*(\d+)\s*,)");
    QDirIterator it(sources, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const auto& m : thrown.globalMatch(QString::fromUtf8(f.readAll())))
            numbers.emplace(m.captured(1).toInt(), QDir(sources).relativeFilePath(f.fileName()));
    }
    return numbers;
}

TEST(SpanishTexts, EveryErrorNumberRaisedHasItsOwnSpanishDescription)
{
    const std::map<int, QString> numbers = raisedErrorNumbers();
    ASSERT_TRUE(numbers.count(base::err::DbFileInUse));  // the sources were read
    const QString fallback = rt::errorDescription(-1);
    for (const auto& [number, where] : numbers) {
        if (number == 0)  // no error of its own: an internal failure carried as one
            continue;
        const QString text = rt::errorDescription(number);
        EXPECT_NE(text, fallback) << number << " (" << where.toStdString() << ") has no description";
        EXPECT_FALSE(text.isEmpty()) << number;
    }
    // The engine's detail follows the description in parentheses.
    EXPECT_EQ(rt::errorReport(base::Error(base::err::DbFileInUse, "database is locked")),
              "Error 3045: La base de datos está en uso por otro programa. (database is locked)");
    EXPECT_EQ(rt::errorReport(base::Error(base::err::DiskFull, "database or disk is full")),
              "Error 61: Disco lleno. (database or disk is full)");
    EXPECT_EQ(rt::errorReport(base::Error(base::err::DeviceIO, "disk I/O error")),
              "Error 57: Error de entrada/salida en el dispositivo. (disk I/O error)");
}

TEST(SpanishTexts, AnUntrappedErrorIsReportedInSpanish)
{
    rt::testing::reset();
    rt::dispatch([] { throw base::Error(380, "Invalid property value"); });
    ASSERT_EQ(rt::testing::messages().size(), 1u);
    EXPECT_EQ(rt::testing::messages()[0].text, "Error 380: Valor de propiedad no válido.");
    EXPECT_EQ(rt::testing::messages()[0].style, 16);
    EXPECT_EQ(rt::testing::messages()[0].title, "VELMORA TORVA");
    rt::testing::reset();
}

}  // namespace
