#pragma once
// The main window: the frame that holds every other window of the program, its menus, and the
// procedures that find, open and check the guidebook database at start-up.
#include <QAction>
#include <QMenu>
#include <QPointer>

#include "runtime/Form.h"

class frmMain : public rt::MdiForm {
    Q_OBJECT
public:
    frmMain();

    // Menus.
    QMenu* mnuFile = nullptr;
    QAction* mnuFileExit = nullptr;

    void MDIForm_Load();
    void Form_Load() override { MDIForm_Load(); }
    void Form_Unload(int& Cancel) override { MDIForm_Unload(Cancel); }
    void MDIForm_Unload(int& Cancel);

    // The database file.
    void Load_database();
    void Load_from_ini_file();
    void Write_in_ini_file();
    bool Open_database_manual();
    bool valid_database();

    void Insert_Text_Language();
    void mnuFileExit_Click();
};
