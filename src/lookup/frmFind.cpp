#include "lookup/frmFind.h"
#include "lookup/MaterialRow.h"

#include <QRegularExpression>
#include <QWidget>
#include <algorithm>

#include "frame/General.h"
#include "lookup/frmPages.h"

using namespace General;

namespace {

constexpr int kIdBoxes = 7;
constexpr int kIdLength = 4;        // an identification number has four characters
constexpr int kGuideLength = 3;
constexpr int kKeyBackspace = 8;
constexpr int kKeyEnter = 13;
constexpr rt::Color kYellow = 65535;

const QString kMatchContains = QStringLiteral("que contiene");
const QString kMatchIs = QStringLiteral("que es");
const QString kMatchBegins = QStringLiteral("que empieza con");
const QString kOrderNumber = QStringLiteral("ID Number");
const QString kOrderName = QStringLiteral("Nombre del Material");

const QString kGuideRange = QStringLiteral("Las entradas de las páginas de Guía válidas son de la 112 a la 172.");
const QString kGuide111 = QStringLiteral(
    "La guía 111 solo se utiliza para cargas mixtas y cargas no identificadas.  No hay materiales que "
    "se refieran a esta guía.");

// The number a text begins with, blanks ignored, 0 when it begins with none ("12a" gives 12).
double leadingNumber(const QString& text)
{
    QString compact;
    for (QChar c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            compact += c;
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eEdD][+-]?[0-9]+)?"));
    const QRegularExpressionMatch m = number.match(compact);
    if (!m.hasMatch())
        return 0;
    QString digits = m.captured(0);
    digits.replace('d', 'e').replace('D', 'e');
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok ? v : 0;
}

// A number in digits, optionally signed, with a decimal point or an exponent.
bool isNumeric(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eEdD][+-]?[0-9]+)?$"));
    return number.match(text).hasMatch();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Controls

frmFind::frmFind() : rt::Form(rt::FormKind::TopLevel)
{
    // A small tool window of its own, without minimize and maximize buttons; the user can't
    // resize it.
    window()->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint);
    setCaption("Find");
    Move(0, 0, 7920, 3525);

    // The three modes: only the box shows, left of its group.
    for (rt::CheckBox* mode : {&chkID, &chkMaterial, &chkGuide})
        mode->Move(120, 0, 255, 255);

    frmFindID.Move(420, 120, 5415, 735);
    frmFindID.setCaption("Find by ID #: ");
    txtFindID[0].Move(120, 300, 615, 315);
    txtFindID[0].setMaxLength(kIdLength);
    for (int i = 1; i < kIdBoxes; ++i) {
        txtFindID.Load(i).setLeft(120 + 750 * i);
        txtFindID[i].setVisible(true);
    }
    chkID.setTop(frmFindID.Top() + 330);

    frmFindMat.Move(420, 960, 5415, 735);
    frmFindMat.setCaption("Find material name");
    lblFindMat.Move(120, 330, 600, 255);
    lblFindMat.setCaption("Name");
    cboMatch.Move(780, 270, 1695, 315);
    txtFindMat.Move(2535, 270, 2760, 315);
    chkMaterial.setTop(frmFindMat.Top() + 330);

    frmFindGuide.Move(420, 1800, 5415, 735);
    frmFindGuide.setCaption("Find all materials of one guide");
    lblGuide.Move(120, 330, 1335, 255);
    lblGuide.setCaption("Guide number");
    txtFindGuide.Move(1515, 270, 615, 315);
    txtFindGuide.setMaxLength(kGuideLength);
    chkGuide.setTop(frmFindGuide.Top() + 330);

    frmOrder.Move(5955, 1800, 1845, 735);
    frmOrder.setCaption("Order");
    cboOrder.Move(105, 270, 1635, 315);

    frmClose.Move(5955, 120, 1845, 1575);
    frmClose.setCaption("");
    struct Place {
        rt::CommandButton* button;
        double top;
        const char* caption;
    };
    for (const Place& p : {Place{&cmdFindIt, 180, "Find"}, Place{&cmdClear, 630, "Clear"},
                           Place{&cmdClose, 1080, "Close"}}) {
        p.button->setFont(rt::kBoldFont);
        p.button->Move(165, p.top, 1515, 375);
        p.button->setCaption(p.caption);
    }

    lblNbrMatch.Move(420, 2760, 5415, 255);
    lblNbrMatch.setAlignment(2);
    lblNbrMatch.setAutoSize(true);

    // Tab order: the number boxes, the name, the guide, the buttons, the order, the modes.
    std::vector<QWidget*> chain;
    for (int i = 0; i < kIdBoxes; ++i)
        chain.push_back(txtFindID[i].widget());
    for (rt::Control* c : std::initializer_list<rt::Control*>{&cboMatch, &txtFindMat, &txtFindGuide, &cmdFindIt,
                                                              &cmdClear, &cmdClose, &cboOrder, &chkID,
                                                              &chkMaterial, &chkGuide})
        chain.push_back(c->widget());
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);

    // A text the user changes without typing a character (pasted, cut, deleted, undone) ticks the
    // box's mode as typing does; a text the program puts in (the saved contents at opening, Clear)
    // ticks nothing.
    txtFindID.setup([this](int i, rt::TextBox& box) {
        box.KeyPress = [this, i](int& key) { txtFindID_KeyPress(i, key); };
        box.Edited = [this] { tickNumberMode(); };
    });
    txtFindMat.KeyPress = [this](int& key) { txtFindMat_KeyPress(key); };
    txtFindMat.Edited = [this] { tickNameMode(); };
    txtFindGuide.KeyPress = [this](int& key) { txtFindGuide_KeyPress(key); };
    txtFindGuide.Edited = [this] { tickGuideMode(); };
    chkID.MouseUp = [this](int b, int s, double x, double y) { chkID_MouseUp(b, s, x, y); };
    chkMaterial.MouseUp = [this](int b, int s, double x, double y) { chkMaterial_MouseUp(b, s, x, y); };
    chkGuide.MouseUp = [this](int b, int s, double x, double y) { chkGuide_MouseUp(b, s, x, y); };
    cmdFindIt.Click = [this] { cmdFindIt_Click(); };
    cmdClear.Click = [this] { cmdClear_Click(); };
    cmdClose.Click = [this] { cmdClose_Click(); };
}

// ---------------------------------------------------------------------------------------------
// Load: what was typed the last time comes back; the modes start unticked

void frmFind::Form_Load()
{
    Insert_Text_Language();
    for (int i = 0; i < kIdBoxes; ++i)
        txtFindID[i].setText(g_Find_ids[i]);
    txtFindMat.setText(g_Find_material);
    cboMatch.Clear();
    cboMatch.AddItem(kMatchContains);
    cboMatch.AddItem(kMatchIs);
    cboMatch.AddItem(kMatchBegins);
    cboMatch.setListIndex(g_Find_matchIndex);
    txtFindGuide.setText(g_Find_guide);
    if (const frmPages* pages = rt::Forms::find<frmPages>()) {
        if (pages->optBlue.Value())
            g_Find_orderIndex = 1;
        if (pages->optYellow.Value())
            g_Find_orderIndex = 0;
    }
    cboOrder.Clear();
    cboOrder.AddItem(kOrderNumber);
    cboOrder.AddItem(kOrderName);
    cboOrder.setListIndex(g_Find_orderIndex);
    chkID.setValue(0);
    chkMaterial.setValue(0);
    chkGuide.setValue(0);
    lblNbrMatch.setCaption("");

    // Opens in the middle of the screen.
    Move((rt::Screen::Width() - Width()) / 2, (rt::Screen::Height() - Height()) / 2, Width(), Height());
    window()->setFixedSize(window()->size());
}

void frmFind::Insert_Text_Language()
{
    setCaption("Buscar");
    frmFindID.setCaption("Buscar por # de Id: ");
    frmFindMat.setCaption("Buscar el Nombre del material");
    lblFindMat.setCaption("Nombre");
    frmFindGuide.setCaption("Buscar todos los materiales que se refieren a una guía específica");
    lblGuide.setCaption("Número de Guía");
    frmOrder.setCaption("Por orden");
    cmdFindIt.setCaption("Buscar");
    cmdClear.setCaption("Despejar");
    cmdClose.setCaption("Cerrar");
}

// ---------------------------------------------------------------------------------------------
// Ticking the modes: typing ticks the mode of its box; the guide mode stands alone

void frmFind::tickNumberMode()
{
    chkID.setValue(1);
    chkGuide.setValue(0);
}

void frmFind::tickNameMode()
{
    chkMaterial.setValue(1);
    chkGuide.setValue(0);
}

void frmFind::tickGuideMode()
{
    chkGuide.setValue(1);
    chkID.setValue(0);
    chkMaterial.setValue(0);
}

void frmFind::txtFindID_KeyPress(int Index, int& KeyAscii)
{
    tickNumberMode();
    if (KeyAscii == kKeyEnter) {
        KeyAscii = 0;
        cmdFindIt_Click();
        return;
    }
    // The last character of a number moves on to the next box (it still goes into this one).
    if (Index < kIdBoxes - 1 && KeyAscii != kKeyBackspace &&
        txtFindID[Index].Text().size() == txtFindID[Index].MaxLength() - 1)
        txtFindID[Index + 1].SetFocus();
}

void frmFind::txtFindMat_KeyPress(int& KeyAscii)
{
    tickNameMode();
    if (KeyAscii == kKeyEnter && !txtFindMat.Text().isEmpty()) {
        KeyAscii = 0;
        cmdFindIt_Click();
    }
}

void frmFind::txtFindGuide_KeyPress(int& KeyAscii)
{
    tickGuideMode();
    if (KeyAscii == kKeyEnter && !txtFindGuide.Text().isEmpty()) {
        KeyAscii = 0;
        cmdFindIt_Click();
    }
}

void frmFind::chkGuide_MouseUp(int, int, double, double)
{
    chkID.setValue(0);
    chkMaterial.setValue(0);
}

void frmFind::chkID_MouseUp(int, int, double, double)
{
    chkGuide.setValue(0);
}

void frmFind::chkMaterial_MouseUp(int, int, double, double)
{
    chkGuide.setValue(0);
}

// ---------------------------------------------------------------------------------------------
// Proceed: check the guide number and the name, then search

void frmFind::cmdFindIt_Click()
{
    rt::BusyScope busy(*this, rt::vbHourglass);
    bool go = false;
    if (chkGuide.Value() == 1) {
        const double v = leadingNumber(txtFindGuide.Text());
        if (v > 110 && v < 173) {
            if (txtFindGuide.Text() == "111")
                rt::MsgBox(kGuide111 + " " + kGuideRange, 0);
            else
                go = true;
        } else {
            rt::MsgBox(kGuideRange, 0);
        }
    }
    if (chkMaterial.Value() == 1) {
        if (txtFindMat.Text().isEmpty()) {
            chkMaterial.setValue(0);
            go = false;
        } else {
            go = true;
        }
    }
    if (chkID.Value() == 1 || go)
        Find_Guide_with_sql();
}

void frmFind::Find_Guide_with_sql()
{
    // The identification numbers: only the boxes that hold a number count; blanks typed
    // before or after the digits are no part of it.
    QStringList ids;
    if (chkID.Value() == 1) {
        for (int i = 0; i < kIdBoxes; ++i) {
            const QString id = txtFindID[i].Text().trimmed();
            if (isNumeric(id))
                ids << id;
        }
        if (ids.isEmpty())
            chkID.setValue(0);
    }
    const bool byId = chkID.Value() == 1;
    const bool byName = chkMaterial.Value() == 1;
    const bool byGuide = chkGuide.Value() == 1;
    const bool searching = byId || byName || byGuide;
    if (searching)
        ensureIndexOpen();

    // The conditions; every value travels as a parameter. A "*" or "?" the user types acts as
    // the database's wildcard (any run of characters, one character); every other character,
    // "%", "_", "[", quotes and backslashes included, is matched as it stands.
    QString nameCondition;
    QVariant nameValue;
    const QString match = cboMatch.Text();
    const QString name = txtFindMat.Text();
    if (match == kMatchIs) {
        nameCondition = "Yellow.Name_of_material = ?";
        nameValue = name;
    } else if (match == kMatchBegins) {
        nameCondition = "Yellow.Name_of_material LIKE ?";
        nameValue = name + "*";
    } else {
        nameCondition = "Yellow.Name_of_material LIKE ?";
        nameValue = "*" + name + "*";
    }
    QStringList idConditions;
    QVector<QVariant> idValues;
    for (const QString& id : ids) {
        idConditions << "Yellow.ID = ?";
        idValues << id;
    }

    // The restriction: a later rule replaces an earlier one; the guide mode wins over the others.
    engine::Query restriction;
    if (byName && byId)
        restriction = engine::Query(nameCondition + " OR " + idConditions.join(" OR "),
                                    QVector<QVariant>{nameValue} + idValues);
    if (byName && !byId)
        restriction = engine::Query(nameCondition, {nameValue});
    if (byId && !byName)
        restriction = engine::Query(idConditions.join(" OR "), idValues);
    if (byGuide)
        restriction = engine::Query("Yellow.Guide_Number LIKE ?", {txtFindGuide.Text()});
    if (!searching)
        orderFromIndex();

    // The index query narrowed by the restriction, in one order only.
    if (cboOrder.Text() == kOrderNumber) {
        g_SQL_Pages = lookup::indexQuery(restriction, "Yellow.Yellow_Key");
        g_Pages_color = kYellow;
    } else {
        g_SQL_Pages = lookup::indexQuery(restriction, "Yellow.Blue_Key");
        g_Pages_color = g_Color_blue;
    }

    if (!searching)
        return;
    g_rsPages = g_db.OpenRecordset(g_SQL_Pages);
    if (g_rsPages.EOF_() || g_rsPages.BOF()) {
        rt::Beep();
        rt::Forms::get<frmPages>().frmData.setVisible(false);
    } else {
        bool numberOrder = g_Pages_color == kYellow;
        Initialize_data(numberOrder);
    }
    Find_number_match();
}

void frmFind::Initialize_data(bool& is_yellow_order)
{
    frmPages& pages = rt::Forms::get<frmPages>();
    pages.paging.keepFirstRecord();
    if (is_yellow_order)
        pages.Put_yellow_order();
    else
        pages.Put_blue_order();
    // A short list has nothing to scroll; the index window hides its scroll bar then.
    pages.paging.setScrollRange();
    pages.paging.moveToRow(0);
    pages.put_data(g_rsPages);
    pages.vscData.setValue(0);
    pages.Control_button();
}

void frmFind::Find_number_match()
{
    const int n = g_rsPages.RecordCount();
    QString text;
    if (n == 0) {
        text = "Nada similar encontrado";
    } else {
        text = QString::number(n) + " similar";
        if (n >= 2)
            text += "es";
    }
    if (frmPages* pages = rt::Forms::find<frmPages>())
        pages->lblNbrMatch.setCaption(text);
    lblNbrMatch.setCaption(text);
}

void frmFind::orderFromIndex()
{
    const frmPages* pages = rt::Forms::find<frmPages>();
    if (!pages)
        return;
    if (pages->optBlue.Value())
        cboOrder.setListIndex(1);
    if (pages->optYellow.Value())
        cboOrder.setListIndex(0);
}

void frmFind::ensureIndexOpen()
{
    if (rt::Forms::isLoaded<frmPages>())
        return;
    // The index in the order the search asks for; the search then replaces its list.
    Open_index(cboOrder.Text() == kOrderNumber ? 0 : 1, false, true);
    SetFocus();
}

// ---------------------------------------------------------------------------------------------
// Clear and close

void frmFind::cmdClear_Click()
{
    chkID.setValue(0);
    chkMaterial.setValue(0);
    chkGuide.setValue(0);
    for (int i = 0; i < kIdBoxes; ++i)
        txtFindID[i].setText("");
    txtFindMat.setText("");
    txtFindGuide.setText("");
    cboMatch.setListIndex(0);
    orderFromIndex();
    txtFindID[0].SetFocus();
    Find_Guide_with_sql();
}

void frmFind::cmdClose_Click()
{
    rt::Forms::Unload(*this);
}

// ---------------------------------------------------------------------------------------------
// Activation and unloading

void frmFind::Form_Activate()
{
    if (g_Pages_color == kYellow)
        txtFindID[0].SetFocus();
    else
        txtFindMat.SetFocus();
}

void frmFind::Form_Deactivate()
{
    // The window stays open behind the others.
}

void frmFind::Form_Unload(int& Cancel)
{
    (void)Cancel;
    for (int i = 0; i < kIdBoxes; ++i)
        g_Find_ids[i] = txtFindID[i].Text();
    g_Find_matchIndex = static_cast<short>(cboMatch.ListIndex());
    g_Find_material = txtFindMat.Text();
    g_Find_orderIndex = static_cast<short>(cboOrder.ListIndex());
    g_Find_guide = txtFindGuide.Text();
}

// ---------------------------------------------------------------------------------------------
// Opener

void General::Show_find()
{
    frmFind& find = rt::Forms::get<frmFind>();
    find.Show(0, rt::Forms::main());
}
