#pragma once
// The table of contents: the guidebook's chapters and tables as thirty clickable entries under
// the guidebook's title. An entry opens a chapter in the document viewer or one of the program's
// own windows; the three headings only group the entries. The list scrolls when it is taller
// than the window.
#include <QString>

#include "runtime/Controls.h"
#include "runtime/Form.h"

class frmContent : public rt::Form {
public:
    frmContent();

    // ---- controls ----
    rt::Frame frmData{*this};                          // the titles and entries; moved to scroll
    rt::ControlArray<rt::Label> lblTitle{frmData};     // 0 the guidebook, 1 "TABLA DE CONTENIDO"
    rt::ControlArray<rt::Label> lblTextLabel{frmData}; // the thirty entries
    rt::VScrollBar vsData{*this};

    static constexpr int kEntryCount = 30;
    // One unit of the scroll bar moves the list this many twips.
    static constexpr int kScrollUnit = 27;
    // The list's frame stands this far from the window's left edge and from the scroll bar.
    static constexpr int kFrameLeft = 120;

    // ---- public procedures ----
    // Opens the document at Text_directory in the viewer, captioned with Caption_frmText1 (which
    // is shortened in place to fit the viewer's title).
    void Call_frmText1(QString& Text_directory, QString& Caption_frmText1);
    // Sets the window's caption, the titles and the entries' captions.
    void Insert_Language_text();

    // ---- events ----
    void Form_Load() override;
    void Form_Resize() override;
    void lblTextLabel_Click(int Index);
    void lblTextLabel_MouseDown(int Index, int Button, int Shift, double X, double Y);
    void lblTextLabel_MouseUp(int Index, int Button, int Shift, double X, double Y);
    void vsData_Change();
    void vsData_Scroll();

    // The full path of one of the program's documents.
    static QString documentPath(const QString& fileName);
    // True for the entries that only head a group.
    static bool isHeading(int index);

private:
    // The entry's own colours while it shows the pressed look.
    rt::Color savedFore_ = rt::vbButtonText;
    rt::Color savedBack_ = rt::vbButtonFace;
    bool pressed_ = false;
};
