// The main window's menus, toolbar and commands.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include "frame/General.h"
#include "frame/frmAbout.h"
#include "frame/frmMain.h"
#include "frame/frmWelcome.h"
#include "lookup/frmPages.h"
#include "runtime/Pictures.h"

using namespace General;

namespace {
// The toolbar from left to right: key and picture number; an empty key is a separator.
const struct {
    // Each key is matched by tbToolBar_ButtonClick and by the Spanish tip table in
    // Insert_Text_Language, so renaming a key here means renaming it in both places; picture is
    // the number handed to picture() when icons are set.
    const char* key;
    int picture;
} kToolbar[22] = {
    {"", 0},          {"Cut", 3},     {"Copy", 4},     {"Paste", 5},     {"", 0},         {"Find", 6},
    {"", 0},          {"ID", 7},      {"Material", 8}, {"Guide", 9},     {"", 0},         {"Placards", 13},
    {"Road", 19},     {"Rail", 20},   {"TIIPAD", 10},  {"LDWRM", 11},    {"Chemical", 18}, {"", 0},
    {"Contents", 12}, {"Summary", 14}, {"", 0},        {"Welcome", 16},
};

QIcon renderIcon(int number, int size)
{
    // The number is padded to two digits, so picture 3 at 16 pixels loads ":/toolbar/03.svg"
    // rendered as a 16 by 16 pixmap.
    return QIcon(rt::pictures::pixmap(QString(":/toolbar/%1.svg").arg(number, 2, 10, QChar('0')), QSize(size, size)));
}
}  // namespace

QAction* frmMain::addItem(QMenu* menu, const char* designCaption, void (frmMain::*handler)(), const QKeySequence& shortcut)
{
    // Must be called after the menus are created. The design caption is only the English text;
    // Insert_Text_Language later replaces it through the returned pointer.
    QAction* a = menu->addAction(QString::fromUtf8(designCaption));
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    // The handler runs through rt::dispatch rather than directly inside the triggered slot, and
    // the member pointer lets one helper serve every menu item.
    connect(a, &QAction::triggered, this, [this, handler] { rt::dispatch([this, handler] { (this->*handler)(); }); });
    return a;
}

void frmMain::buildMenusAndToolbar()
{
    // Builds everything on the main window's own menu bar and toolbar, so every mnu* and tbToolBar
    // pointer stays null until this runs; Insert_Text_Language and useImageList depend on that.
    QMenuBar* bar = mainWindow()->menuBar();
    mnuFile = bar->addMenu("&File");
    mnuFileExit = addItem(mnuFile, "E&xit", &frmMain::mnuFileExit_Click);

    mnuEdit = bar->addMenu("&Edit");
    mnuEditCut = addItem(mnuEdit, "Cu&t", &frmMain::mnuEditCut_Click, QKeySequence("Ctrl+X"));
    mnuEditCopy = addItem(mnuEdit, "&Copy", &frmMain::mnuEditCopy_Click, QKeySequence("Ctrl+C"));
    mnuEditPaste = addItem(mnuEdit, "&Paste", &frmMain::mnuEditPaste_Click, QKeySequence("Ctrl+V"));
    mnuEdit->addSeparator();
    mnuEditFind = addItem(mnuEdit, "&Find", &frmMain::mnuEditFind_Click, QKeySequence("Ctrl+F"));

    mnuView = bar->addMenu("&View");
    // Opening the View menu refreshes the Summary item's enabled state just before the menu
    // appears.
    connect(mnuView, &QMenu::aboutToShow, this, [this] { rt::dispatch([this] { mnuView_Click(); }); });
    mnuViewToolbar = addItem(mnuView, "&Toolbar", &frmMain::mnuViewToolbar_Click);
    mnuViewToolbarL = addItem(mnuView, "Toolbar (&large)", &frmMain::mnuViewToolbarL_Click);
    mnuViewToolbar->setCheckable(true);
    mnuViewToolbarL->setCheckable(true);
    mnuView->addSeparator();
    mnuViewID = addItem(mnuView, "&ID Number Index", &frmMain::mnuViewID_Click);
    mnuViewMaterial = addItem(mnuView, "Material &Name Index", &frmMain::mnuViewMaterial_Click);
    mnuViewGuide = addItem(mnuView, "&Guides", &frmMain::mnuViewGuide_Click);
    mnuView->addSeparator();
    mnuViewPlacard = addItem(mnuView, "&Placards", &frmMain::mnuViewPlacard_Click);
    mnuViewTrailer = addItem(mnuView, "R&oad Trailer ID Chart", &frmMain::mnuViewTrailer_Click);
    mnuViewTanks = addItem(mnuView, "&Rail Car ID Chart", &frmMain::mnuViewTanks_Click);
    mnuViewTIIPAD = addItem(mnuView, "&Table of Initial Isolation and Protective Action Distances", &frmMain::mnuViewTIIPAD_Click);
    mnuViewLDWRM = addItem(mnuView, "&List of Dangerous Water-Reactive Materials", &frmMain::mnuViewLDWRM_Click);
    mnuViewChemWeap = addItem(mnuView, "Chemical and/or &Biological Agents", &frmMain::mnuViewChemWeap_Click);
    mnuView->addSeparator();
    mnuViewContent = addItem(mnuView, "T&able of Contents", &frmMain::mnuViewContent_Click);
    mnuViewSummary = addItem(mnuView, "&Summary", &frmMain::mnuViewSummary_Click);
    mnuView->addSeparator();
    mnuViewWelcome = addItem(mnuView, "&Welcome Page", &frmMain::mnuViewWelcome_Click);

    mnuWindow = bar->addMenu("&Window");
    // The list of open windows is rebuilt each time the Window menu is about to show, so it never
    // goes stale.
    connect(mnuWindow, &QMenu::aboutToShow, this, [this] { rt::dispatch([this] { fillWindowMenu(); }); });
    mnuWindowCascade = addItem(mnuWindow, "&Cascade", &frmMain::mnuWindowCascade_Click);
    mnuWindowTileHorizontal = addItem(mnuWindow, "Tile &Horizontal", &frmMain::mnuWindowTileHorizontal_Click);
    mnuWindowTileVertical = addItem(mnuWindow, "Tile &Vertical", &frmMain::mnuWindowTileVertical_Click);
    mnuWindowArrangeIcons = addItem(mnuWindow, "&Arrange Icons", &frmMain::mnuWindowArrangeIcons_Click);

    mnuHelp = bar->addMenu("&Help");
    mnuHelpAbout = addItem(mnuHelp, "&About VELMORA TORVA", &frmMain::mnuHelpAbout_Click);

    // The toolbar is fixed in place: it can be neither dragged nor torn off.
    tbToolBar = mainWindow()->addToolBar("tbToolBar");
    tbToolBar->setMovable(false);
    tbToolBar->setFloatable(false);
    // Buttons get only their key as text here; their icons are set later by useImageList.
    for (const auto& b : kToolbar) {
        ToolButton button{QString::fromLatin1(b.key), b.picture, nullptr};
        if (button.key.isEmpty()) {
            button.action = tbToolBar->addSeparator();
        } else {
            button.action = tbToolBar->addAction(button.key);
            // The key is copied out of the loop's local ToolButton, so the lambda keeps its own
            // value after the loop moves on.
            const QString key = button.key;
            connect(button.action, &QAction::triggered, this,
                    [this, key] { rt::dispatch([this, key] { tbToolBar_ButtonClick(key); }); });
        }
        // tbButtons keeps the order of kToolbar, separators included, so position i here is entry
        // i of that table.
        tbButtons.push_back(button);
    }
}

// The pixel size follows largeIcons at the moment of the call: 32 when large, otherwise 16.
QIcon frmMain::picture(int number) const { return renderIcon(number, largeIcons ? 32 : 16); }

void frmMain::Insert_Text_Language()
{
    // Needs buildMenusAndToolbar to have run first, since it writes through the menu and action
    // pointers it sets.
    mnuFile->setTitle("&Archivo");
    mnuFileExit->setText("&Salir");
    mnuEdit->setTitle("&Editar");
    mnuEditCut->setText("&Cortar");
    mnuEditCopy->setText("C&opiar");
    mnuEditPaste->setText("&Pegar");
    mnuEditFind->setText("&Buscar");
    mnuView->setTitle("&Ver");
    mnuViewToolbar->setText("&Barra de herramientas");
    mnuViewID->setText("&Indice numérico");
    mnuViewMaterial->setText("Indice a&lfabético");
    mnuViewGuide->setText("&Guías");
    mnuViewPlacard->setText("&Carteles");
    mnuViewTIIPAD->setText("&Tabla de distancias de aislamiento inicial y acción protectora");
    mnuViewLDWRM->setText("&Lista de materiales peligrosos reactivos al agua\"");
    mnuViewContent->setText("T&abla de Contenido");
    mnuViewSummary->setText("&Resúmen");
    mnuViewWelcome->setText("&Página de Bienvenida");
    mnuWindow->setTitle("Ve&ntana");
    mnuWindowCascade->setText("Cascada");
    mnuWindowTileHorizontal->setText("Mosaico &horizontal");
    mnuWindowTileVertical->setText("Mosaico &vertical");
    mnuWindowArrangeIcons->setText("Arreglar &iconos");
    mnuHelp->setTitle("A&yuda");
    mnuHelpAbout->setText("A&cerca de VELMORA TORVA");

    static const std::pair<const char*, const char*> tips[] = {
        {"Cut", "Cortar (Ctrl-X)"},
        {"Copy", "Copiar (Ctrl-C)"},
        {"Paste", "Pegar (Ctrl-V)"},
        {"Find", "Buscar (Ctrl-F)"},
        {"ID", "Indice numérico"},
        {"Material", "Indice alfabético"},
        {"Guide", "Guias de Repuesta a Emergencias"},
        {"Placards", "Carteles"},
        {"Road", "Tabla de remolques"},
        {"Rail", "Tabla de carros tanque"},
        {"TIIPAD", "Tabla de distancias de aislamiento inicial y acción protectora"},
        {"LDWRM", "Lista de materiales peligrosos reactivos al agua que producen gases toxicos"},
        {"Chemical", "Agentes Q/B"},
        {"Contents", "Tabla de Contenido"},
        {"Summary", "Resumen"},
        {"Welcome", "Página de Bienvenida"},
    };
    // A button's text is what the toolbar's overflow menu lists when the window is too narrow
    // for every button: the tooltip's Spanish words, never the button's key.
    for (ToolButton& b : tbButtons)
        for (const auto& [key, tip] : tips)
            if (b.key == QLatin1String(key)) {
                b.action->setText(QString::fromUtf8(tip));
                b.action->setToolTip(QString::fromUtf8(tip));
            }
    tbToolBar->setWindowTitle("Barra de herramientas");
}

// ---- File ----
void frmMain::mnuFileExit_Click() { close(); }

// ---- Edit: the clipboard acts on the text box that has the focus in the active window ----
QLineEdit* frmMain::activeTextBox() const
{
    rt::Form* f = rt::Forms::active();
    if (!f || !f->window())
        return nullptr;
    // qobject_cast yields null when nothing has the focus or the focused widget is not a
    // QLineEdit, so Edit commands do nothing in other kinds of control.
    return qobject_cast<QLineEdit*>(f->window()->focusWidget());
}

// Copy puts the selected text of the focused text box on the clipboard; Cut also removes it.
// Nothing selected: the clipboard stays as it was.
void frmMain::copySelection(bool cut)
{
    rt::tryStep([this, cut] {
        QLineEdit* box = activeTextBox();
        if (!box || box->selectedText().isEmpty())
            return;
        // The clipboard is cleared before the text is set, so only the copied text remains on it.
        rt::Clipboard::Clear();
        rt::Clipboard::SetText(box->selectedText());
        // Inserting an empty string replaces the selection, which removes the selected text for
        // Cut.
        if (cut)
            box->insert(QString());
    });
}

void frmMain::mnuEditCopy_Click() { copySelection(false); }
void frmMain::mnuEditCut_Click() { copySelection(true); }

void frmMain::mnuEditPaste_Click()
{
    rt::tryStep([this] {
        // Paste replaces any selection in the box, or inserts at the cursor when nothing is
        // selected.
        if (QLineEdit* box = activeTextBox())
            box->insert(rt::Clipboard::GetText());
    });
}

void frmMain::mnuEditFind_Click()
{
    // The search acts on the index window: bring it forward, or open the number index first.
    if (g_Pages_inactive) {
        if (frmPages* pages = rt::Forms::find<frmPages>())
            pages->SetFocus();
    } else if (rt::Forms::active() != rt::Forms::find<frmPages>() || !rt::Forms::isLoaded<frmPages>()) {
        mnuViewID_Click();
    }
    // Show_find runs on every path, even when no index window was found or opened.
    Show_find();
}

// ---- View ----
void frmMain::mnuView_Click() { mnuViewSummary->setEnabled(!g_Summary_empty); }

void frmMain::mnuViewToolbar_Click() { useImageList(false); }
void frmMain::mnuViewToolbarL_Click() { useImageList(true); }

void frmMain::useImageList(bool large)
{
    // The same picture numbers in either list: only their size changes.
    mnuViewToolbar->setChecked(!large);
    mnuViewToolbarL->setChecked(large);
    // largeIcons must change before the loop below, because picture() reads it to pick the size.
    largeIcons = large;
    tbToolBar->setIconSize(large ? QSize(32, 32) : QSize(16, 16));
    for (ToolButton& b : tbButtons)
        if (!b.key.isEmpty())
            b.action->setIcon(picture(b.picture));
}

// The View menu's openers: the main window shows the arrow and hourglass while a window opens.
void frmMain::mnuViewID_Click()
{
    rt::BusyScope busy(*this, rt::vbArrowHourglass);
    Open_index(0, false, false);
}
void frmMain::mnuViewMaterial_Click()
{
    rt::BusyScope busy(*this, rt::vbArrowHourglass);
    Open_index(1, false, false);
}
void frmMain::mnuViewChemWeap_Click()
{
    rt::BusyScope busy(*this, rt::vbArrowHourglass);
    Open_index(0, true, false);
}
void frmMain::Open_chemical_agents() { Open_index(0, true, false); }
void frmMain::mnuViewGuide_Click()
{
    rt::BusyScope busy(*this, rt::vbArrowHourglass);
    Open_guide_chooser();
}
void frmMain::mnuViewPlacard_Click()
{
    rt::BusyScope busy(*this, rt::vbArrowHourglass);
    Show_placards();
}
void frmMain::mnuViewTrailer_Click()
{
    rt::BusyScope busy(*this, rt::vbArrowHourglass);
    Show_road_trailers();
}
void frmMain::mnuViewTanks_Click()
{
    rt::BusyScope busy(*this, rt::vbArrowHourglass);
    Show_rail_cars();
}
void frmMain::mnuViewTIIPAD_Click()
{
    rt::BusyScope busy(*this, rt::vbArrowHourglass);
    Open_distances_table();
}
void frmMain::mnuViewLDWRM_Click()
{
    rt::BusyScope busy(*this, rt::vbArrowHourglass);
    Open_water_list();
}
void frmMain::mnuViewContent_Click()
{
    rt::BusyScope busy(*this, rt::vbArrowHourglass);
    Open_contents();
}

void frmMain::mnuViewSummary_Click()
{
    // The toolbar's Summary button stays enabled when the history is empty (only the menu item is
    // switched off), so the check is repeated here.
    if (g_Summary_empty)
        return;
    rt::BusyScope busy(*this, rt::vbArrowHourglass);
    Open_summary();
}

void frmMain::mnuViewWelcome_Click()
{
    rt::BusyScope busy(*this, rt::vbArrowHourglass);
    rt::Forms::get<frmWelcome>().SetFocus();
}

// ---- Window ----
void frmMain::mnuWindowCascade_Click() { Arrange(0); }
void frmMain::mnuWindowTileHorizontal_Click() { Arrange(1); }
void frmMain::mnuWindowTileVertical_Click() { Arrange(2); }
void frmMain::mnuWindowArrangeIcons_Click() { Arrange(3); }

void frmMain::fillWindowMenu()
{
    // The open child windows below the menu's items, the active one marked.
    for (QAction* a : windowListActions_) {
        mnuWindow->removeAction(a);
        a->deleteLater();
    }
    windowListActions_.clear();
    const QList<QMdiSubWindow*> subs = mdiArea()->subWindowList(QMdiArea::CreationOrder);
    if (subs.isEmpty())
        return;
    // The separator is added whenever any child window exists, even if every one of them is hidden
    // and no entries follow it.
    windowListActions_.push_back(mnuWindow->addSeparator());
    int n = 0;
    for (QMdiSubWindow* s : subs) {
        if (!s->isVisible())
            continue;
        // n counts only visible windows, so with three windows and the second hidden the entries
        // read "&1" and "&2" for the first and third.
        QAction* a = mnuWindow->addAction(QString("&%1 %2").arg(++n).arg(s->windowTitle()));
        a->setCheckable(true);
        a->setChecked(s == mdiArea()->activeSubWindow());
        connect(a, &QAction::triggered, this, [s] {
            rt::dispatch([s] {
                // The chosen window is focused through its owning Form; if no loaded Form owns
                // that window any longer, the click does nothing.
                for (rt::Form* f : rt::Forms::loaded())
                    if (f->window() == s) {
                        f->SetFocus();
                        return;
                    }
            });
        });
        windowListActions_.push_back(a);
    }
}

// ---- Help ----
void frmMain::mnuHelpAbout_Click() { rt::Forms::get<frmAbout>().Show(1, this); }

// ---- Toolbar ----
void frmMain::tbToolBar_ButtonClick(const QString& key)
{
    // Unknown keys do nothing. Road, Rail and Chemical call their openers directly, so unlike the
    // menu handlers they run without the busy cursor.
    if (key == "ID") mnuViewID_Click();
    else if (key == "Material") mnuViewMaterial_Click();
    else if (key == "Guide") mnuViewGuide_Click();
    else if (key == "TIIPAD") mnuViewTIIPAD_Click();
    else if (key == "LDWRM") mnuViewLDWRM_Click();
    else if (key == "Placards") mnuViewPlacard_Click();
    else if (key == "Road") Show_road_trailers();
    else if (key == "Rail") Show_rail_cars();
    else if (key == "Chemical") Open_chemical_agents();
    else if (key == "Summary") mnuViewSummary_Click();
    else if (key == "Cut") mnuEditCut_Click();
    else if (key == "Copy") mnuEditCopy_Click();
    else if (key == "Paste") mnuEditPaste_Click();
    else if (key == "Find") mnuEditFind_Click();
    else if (key == "Contents") mnuViewContent_Click();
    else if (key == "Welcome") mnuViewWelcome_Click();
}
