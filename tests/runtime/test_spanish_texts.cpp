// The program speaks Spanish also where Qt draws its own texts (a text box's right-click menu,
// the file dialog) and where an error no procedure traps is reported to the user.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <map>
#include <QMenu>
#include <QPushButton>
#include <memory>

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
