#pragma once
// The main window: the frame that holds every other window of the program, its menus and
// toolbar, and the procedures that find, open and check the guidebook database at start-up.
#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <vector>

#include "runtime/Form.h"

class frmMain : public rt::MdiForm {
    Q_OBJECT
public:
    frmMain();

    // ---- menus ----
    QMenu* mnuFile = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuEditCut = nullptr;
    QAction* mnuEditCopy = nullptr;
    QAction* mnuEditPaste = nullptr;
    QAction* mnuEditFind = nullptr;
    QMenu* mnuView = nullptr;
    QAction* mnuViewToolbar = nullptr;
    QAction* mnuViewToolbarL = nullptr;
    QAction* mnuViewID = nullptr;
    QAction* mnuViewMaterial = nullptr;
    QAction* mnuViewGuide = nullptr;
    QAction* mnuViewPlacard = nullptr;
    QAction* mnuViewTrailer = nullptr;
    QAction* mnuViewTanks = nullptr;
    QAction* mnuViewTIIPAD = nullptr;
    QAction* mnuViewLDWRM = nullptr;
    QAction* mnuViewChemWeap = nullptr;
    QAction* mnuViewContent = nullptr;
    QAction* mnuViewSummary = nullptr;
    QAction* mnuViewWelcome = nullptr;
    QMenu* mnuWindow = nullptr;
    QAction* mnuWindowCascade = nullptr;
    QAction* mnuWindowTileHorizontal = nullptr;
    QAction* mnuWindowTileVertical = nullptr;
    QAction* mnuWindowArrangeIcons = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpAbout = nullptr;

    // ---- toolbar: buttons 1 to 22 (separators included), their keys and picture numbers ----
    struct ToolButton {
        QString key;        // empty for a separator
        int picture = 0;    // number in the current image list (1 to 20)
        QAction* action = nullptr;
    };
    QToolBar* tbToolBar = nullptr;
    std::vector<ToolButton> tbButtons;   // index 0 is button 1
    bool largeIcons = false;             // which image list the toolbar uses
    QIcon picture(int number) const;     // of the current image list

    // ---- start-up and exit ----
    void MDIForm_Load();
    void Form_Load() override { MDIForm_Load(); }
    void Form_Unload(int& Cancel) override { MDIForm_Unload(Cancel); }
    void MDIForm_Unload(int& Cancel);

    // ---- the database file ----
    void Load_database();
    void Load_from_ini_file();
    void Write_in_ini_file();
    bool Open_database_manual();
    bool valid_database();

    void Insert_Text_Language();

    // ---- commands ----
    void mnuFileExit_Click();
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditFind_Click();
    void mnuView_Click();
    void mnuViewToolbar_Click();
    void mnuViewToolbarL_Click();
    void mnuViewID_Click();
    void mnuViewMaterial_Click();
    void mnuViewGuide_Click();
    void mnuViewPlacard_Click();
    void mnuViewTrailer_Click();
    void mnuViewTanks_Click();
    void mnuViewTIIPAD_Click();
    void mnuViewLDWRM_Click();
    void mnuViewChemWeap_Click();
    void mnuViewContent_Click();
    void mnuViewSummary_Click();
    void mnuViewWelcome_Click();
    void mnuWindowCascade_Click();
    void mnuWindowTileHorizontal_Click();
    void mnuWindowTileVertical_Click();
    void mnuWindowArrangeIcons_Click();
    void mnuHelpAbout_Click();
    void tbToolBar_ButtonClick(const QString& key);

private:
    void Open_chemical_agents();
    void useImageList(bool large);
    void copySelection(bool cut);
    // The text box that has the focus in the active window, if any.
    class QLineEdit* activeTextBox() const;
    void fillWindowMenu();
    void buildMenusAndToolbar();
    QAction* addItem(QMenu* menu, const char* designCaption, void (frmMain::*handler)(),
                     const QKeySequence& shortcut = {});
    std::vector<QAction*> windowListActions_;
};
