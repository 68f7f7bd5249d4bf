#pragma once
// The About window: the program's title and version, what it is, who made it, the legal notice
// and the disclaimer; one button closes it, the other starts the system-information viewer.
// Shown modal over the main window: rt::Forms::get<frmAbout>().Show(1, General::g_MainForm).
#include <QString>
#include <cstdint>

#include "runtime/Form.h"

class frmAbout : public rt::Form {
public:
    frmAbout();

    rt::Image ImgGuide{*this};
    rt::Label lblTitle{*this};
    rt::Label lblVersion{*this};
    rt::Label lblDescription{*this};
    rt::Label lblLeader{*this};
    rt::Label lblProgram{*this};
    rt::Label lblThanks{*this};
    rt::Label lblLegal{*this};
    rt::ControlArray<rt::Line> Line1{*this};
    rt::Label lblDisclaimer{*this};
    rt::CommandButton cmdSysInfo{*this};
    rt::CommandButton cmdOK{*this};

    void Form_Load() override;
    void Form_Resize() override;

    // Starts the system-information viewer, or says that it is not available.
    void StartSysInfo();
    // Reads one registry value into KeyVal (text; a number as "&h" and its hexadecimal digits).
    // False, with KeyVal empty, when the key can't be opened or the value can't be read.
    bool GetKeyValue(std::int32_t KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal);

    // "Versión 1.02" for 1, 0, 2: the minor number and the revision run together.
    static QString versionText(int major, int minor, int revision);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The window's outer height that the layout asks for, and fitting the window to it once the
    // window has its frame.
    double outerHeightWanted() const;
    void fitOuterHeight();

    void cmdOK_Click();
    void cmdSysInfo_Click();
};
