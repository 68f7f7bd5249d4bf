#include "frame/frmWelcome.h"

#include "frame/General.h"

frmWelcome::frmWelcome() : rt::Form(rt::FormKind::MdiChild)
{
    setCaption("Bienvenido");
    setBackColor(rt::vbWhite);
}

void frmWelcome::Form_Unload(int& Cancel)
{
    // Closing the welcome page (or the main window, which closes it first) ends the program.
    if (!General::Confirm_exit()) {
        Cancel = 1;
        return;
    }
    General::Save_main_placement();
    rt::End();
}
