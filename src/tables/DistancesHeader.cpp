#include "tables/DistancesHeader.h"

#include "runtime/Runtime.h"

#include <utility>

namespace {

const rt::Color kHeaderGreen = 0x008000;       // RGB(0,128,0)
const rt::Color kTitleGreen = 0xC0FFC0;        // RGB(192,255,192)
const rt::Color kBandGrey = 0x808080;          // RGB(128,128,128)
const rt::Color kPanelGrey = 0xC0C0C0;         // RGB(192,192,192)
const rt::Color kInfoBackground = 0x80000018LL;  // the system's tooltip colours
const rt::Color kInfoText = 0x80000017LL;

// Design height of a one-line cell of the data frame.
const double kCellHeight = 195;

const rt::FontSpec kRegular{"MS Sans Serif", 8.25, false};

void styleHeading(rt::Label& l, const rt::FontSpec& font, bool wordWrap)
{
    l.setFont(font);
    l.setBackStyle(0);
    l.setAlignment(2);
    l.setWordWrap(wordWrap);
    l.setAutoSize(true);
}

void styleFrame(rt::Frame& f, rt::Color back)
{
    f.setBorderStyle(0);
    f.setBackColor(back);
}

// Lengths are held at single precision, as the layout rules are stated.
inline float sng(double v) { return static_cast<float>(v); }

}  // namespace

DistancesHeader::DistancesHeader(rt::Container& window) : frmHeader(window), frmTitle(static_cast<rt::Container&>(frmHeader)), frmData(window)
{
    styleFrame(frmHeader, kHeaderGreen);
    styleFrame(frmTitle, kTitleGreen);
    styleFrame(frmData, rt::vbWhite);

    for (rt::Label* band : {&lblSmallGray, &lblLargeGray}) {
        band->setBackStyle(1);
        band->setBackColor(kBandGrey);
    }
    for (rt::Label* panel : {&lblGrayPanel1, &lblGrayPanel2}) {
        panel->setBackStyle(1);
        panel->setBackColor(kPanelGrey);
    }

    for (rt::Label* l : {&lblSmall, &lblLarge, &lblSPDay, &lblLPDay, &lblSPNight, &lblLPNight, &lblIDText, &lblMatText})
        styleHeading(*l, rt::kBoldFont, false);
    lblMatText.setAlignment(0);
    // The group titles wrap within the width the layout gives them.
    for (rt::Label* l : {&lblSIsolate, &lblLIsolate, &lblSProtect, &lblLProtect}) {
        l->setWidth(1500);
        styleHeading(*l, rt::kBoldFont, true);
    }
    for (int c = 0; c < kCellColumns; ++c)
        styleHeading(unitHeader(c), kRegular, false);

    // The spill definitions: bordered, in the tooltip colours, wrapped within a fixed width.
    lblToolTip1.setWidth(5610);
    lblToolTip2.setWidth(4815);
    for (rt::Label* tip : {&lblToolTip1, &lblToolTip2}) {
        tip->setFont(kRegular);
        tip->setBackStyle(1);
        tip->setBorderStyle(1);
        tip->setBackColor(kInfoBackground);
        tip->setForeColor(kInfoText);
        tip->setAlignment(0);
        tip->setWordWrap(true);
        tip->setAutoSize(true);
        tip->setVisible(false);
    }

    // The value cells: centred, transparent so that the night cells show the grey panel.
    for (int c = 0; c < kCellColumns; ++c) {
        rt::Label& cell = cellColumn(c)[0];
        cell.setFont(kRegular);
        cell.setBackStyle(0);
        cell.setAlignment(2);
        cell.setHeight(kCellHeight);
    }

    lblSmall.MouseDown = [this](int b, int s, double x, double y) { lblSmall_MouseDown(b, s, x, y); };
    lblSmall.MouseUp = [this](int b, int s, double x, double y) { lblSmall_MouseUp(b, s, x, y); };
    lblLarge.MouseDown = [this](int b, int s, double x, double y) { lblLarge_MouseDown(b, s, x, y); };
    lblLarge.MouseUp = [this](int b, int s, double x, double y) { lblLarge_MouseUp(b, s, x, y); };
    lblSmall.setMousePointer(rt::vbCustom);
    lblLarge.setMousePointer(rt::vbCustom);
}

rt::ControlArray<rt::Label>& DistancesHeader::cellColumn(int column)
{
    rt::ControlArray<rt::Label>* columns[kCellColumns] = {&lblSIM, &lblSIF, &lblSPDK, &lblSPDM, &lblSPNK, &lblSPNM,
                                                          &lblLIM, &lblLIF, &lblLPDK, &lblLPDM, &lblLPNK, &lblLPNM};
    return *columns[column];
}

rt::Label& DistancesHeader::unitHeader(int column)
{
    rt::Label* headers[kCellColumns] = {&lblSIMeter, &lblSIFeet, &lblSPDKText, &lblSPDMText, &lblSPNKText, &lblSPNMText,
                                        &lblLIMeter, &lblLIFeet, &lblLPDKText, &lblLPDMText, &lblLPNKText, &lblLPNMText};
    return *headers[column];
}

// ---------------------------------------------------------------------------------------------
// Texts

QString DistancesHeader::smallSpillText()
{
    return QString::fromUtf8(
        "Un envase con una fuga de 200 litros (55 galones U.S.) o menos (por ejemplo, un tambor, "
        "un bidón o una caja con envases interiores), un envase más grande con una fuga de 200 "
        "litros (55 galones U.S.) o menos, o un gas comprimido fugándose de un cilindro pequeño.");
}

QString DistancesHeader::largeSpillText()
{
    return QString::fromUtf8(
        "Muchos envases pequeños con fugas o una fuga de un envase mayor a 200 litros (55 galones "
        "U.S.), tales como un camión tanque, un tanque portátil o un cilindro de gas comprimido de "
        "una tonelada.");
}

void DistancesHeader::setHeaderTexts()
{
    lblSmall.setCaption(QString::fromUtf8("DERRAMES PEQUEÑOS"));
    lblLarge.setCaption("DERRAMES GRANDES");
    lblToolTip1.setCaption(smallSpillText());
    lblToolTip2.setCaption(largeSpillText());
    lblSIsolate.setCaption("Primero AISLAR a la Redonda");
    lblSProtect.setCaption(QString::fromUtf8("Luego, PROTEJA a las Personas en la Dirección del Viento Durante"));
    lblSPDay.setCaption("DIA");
    lblSPNight.setCaption("NOCHE");
    lblIDText.setCaption("# de Id");
    lblMatText.setCaption("Nombre del Material");
    lblSIMeter.setCaption("Metros");
    lblSIFeet.setCaption("(Pies)");
    lblSPDKText.setCaption("Kms.");
    lblSPDMText.setCaption("(Millas)");
    lblSPNKText.setCaption("Kms.");
    lblSPNMText.setCaption("(Millas)");
    // The large-spill block repeats the small-spill texts.
    lblLIsolate.setCaption(lblSIsolate.Caption());
    lblLProtect.setCaption(lblSProtect.Caption());
    lblLPDay.setCaption(lblSPDay.Caption());
    lblLPNight.setCaption(lblSPNight.Caption());
    lblLIMeter.setCaption(lblSIMeter.Caption());
    lblLIFeet.setCaption(lblSIFeet.Caption());
    lblLPDKText.setCaption(lblSPDKText.Caption());
    lblLPDMText.setCaption(lblSPDMText.Caption());
    lblLPNKText.setCaption(lblSPNKText.Caption());
    lblLPNMText.setCaption(lblSPNMText.Caption());

    // Some values are wider than their headings: a distance in feet runs to four digits in
    // parentheses ("(Pies)" is narrower), one in kilometres to "11.0+" ("Kms." is narrower).
    // Such a heading, and the column of cells that takes its width, is made as wide as the
    // widest value, so that no value is cut.
    const std::pair<rt::Label*, QString> widest[] = {
        {&lblSIFeet, "(0000)"},   {&lblLIFeet, "(0000)"},   {&lblSPDKText, "00.0+"},
        {&lblSPNKText, "00.0+"}, {&lblLPDKText, "00.0+"}, {&lblLPNKText, "00.0+"}};
    for (const auto& [heading, value] : widest) {
        const double valueWidth = rt::textWidthTwips(heading->Font(), value);
        if (heading->Width() < valueWidth) {
            heading->setAutoSize(false);
            heading->setWidth(valueWidth);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Layout. Built right to left: the large-spill block against the right edge of frmTitle, the
// small-spill block left of it. Unit headers stand on one line 60 above the frame's bottom.

void DistancesHeader::Place_large_spill()
{
    const float W = sng(frmTitle.Width());
    const float H = sng(frmTitle.Height());

    // Unit headers, from the right: night miles, night km, day miles, day km.
    lblLPNMText.setLeft(W - sng(lblLPNMText.Width()) - 60);
    lblLPNMText.setTop(H - sng(lblLPNMText.Height()) - 60);
    lblLPNKText.setLeft(sng(lblLPNMText.Left()) - sng(lblLPNKText.Width()) - 240);
    lblLPNKText.setTop(H - sng(lblLPNKText.Height()) - 60);
    lblLPDMText.setLeft(sng(lblLPNKText.Left()) - sng(lblLPDMText.Width()) - 120);
    lblLPDMText.setTop(H - sng(lblLPDMText.Height()) - 60);
    lblLPDKText.setLeft(sng(lblLPDMText.Left()) - sng(lblLPDKText.Width()) - 130);
    lblLPDKText.setTop(H - sng(lblLPDKText.Height()) - 60);

    // "DIA" and "NOCHE" 60 above the unit headers.
    lblLPDay.setTop(sng(lblLPDMText.Top()) - sng(lblLPDay.Height()) - 60);
    lblLPNight.setTop(lblLPDay.Top());

    // The protect group: its rule 60 above day and night, its title from the rule's left end to
    // the right edge.
    lneLProtect.setX1(sng(lblLPDKText.Left()) - 60);
    lneLProtect.setX2(W);
    lblLProtect.setLeft(lneLProtect.X1());
    lblLProtect.setWidth(W - sng(lblLProtect.Left()));
    lneLProtect.setY1(sng(lblLPDay.Top()) - 60);
    lneLProtect.setY2(lneLProtect.Y1());

    // The block title on top, the big rule 120 below it across the whole header.
    lblLarge.setTop(0);
    const float bigLineY = sng(lblLarge.Top()) + sng(lblLarge.Height()) + 120;
    lneBigLine.setEnds(0, bigLineY, W, bigLineY);
    lneVLProtect.setEnds(lblLProtect.Left(), lneBigLine.Y1(), lblLProtect.Left(), H);
    lblLProtect.setTop(sng(lneBigLine.Y1()) + 120);

    // The grey band behind the night columns, from the protect rule to the bottom.
    lblLargeGray.setLeft(sng(lblLPNKText.Left()) - 120);
    lblLargeGray.setWidth(W - sng(lblLargeGray.Left()));
    lblLargeGray.setTop(lneLProtect.Y1());
    lblLargeGray.setHeight(H - sng(lblLargeGray.Top()));
    lblLPNight.setLeft(sng(lblLargeGray.Left()) + (sng(lblLargeGray.Width()) - sng(lblLPNight.Width())) / 2);
    lblLPDay.setLeft(sng(lneVLProtect.X1())
                     + (sng(lblLargeGray.Left()) - sng(lneVLProtect.X1()) - sng(lblLPDay.Width())) / 2);

    // The isolate group: feet, then metres, bounded on the left by lneVLarge.
    lblLIFeet.setLeft(sng(lneVLProtect.X1()) - sng(lblLIFeet.Width()) - 60);
    lblLIFeet.setTop(H - 60 - sng(lblLIFeet.Height()));
    lblLIMeter.setLeft(sng(lblLIFeet.Left()) - sng(lblLIMeter.Width()) - 120);
    lblLIMeter.setTop(H - 60 - sng(lblLIMeter.Height()));
    const float vLarge = sng(lblLIMeter.Left()) - 60;
    lneVLarge.setEnds(vLarge, 0, vLarge, H);
    lblLIsolate.setLeft(sng(lneVLarge.X1()) + 60);
    lblLIsolate.setWidth(sng(lneLProtect.X1()) - sng(lneVLarge.X1()) - 120);
    lblLIsolate.setTop(lblLProtect.Top());

    lblLarge.setLeft((W + sng(lneVLarge.X1()) - sng(lblLarge.Width())) / 2);
}

void DistancesHeader::Place_small_spill()
{
    const float H = sng(frmTitle.Height());

    // Unit headers, from lneVLarge leftwards, 120 apart.
    lblSPNMText.setLeft(sng(lneVLarge.X1()) - sng(lblSPNMText.Width()) - 120);
    lblSPNMText.setTop(H - sng(lblSPNMText.Height()) - 60);
    lblSPNKText.setLeft(sng(lblSPNMText.Left()) - sng(lblSPNKText.Width()) - 120);
    lblSPNKText.setTop(H - sng(lblSPNKText.Height()) - 60);
    lblSPNight.setTop(sng(lblSPNMText.Top()) - sng(lblSPNight.Height()) - 60);
    lblSPDMText.setLeft(sng(lblSPNKText.Left()) - sng(lblSPDMText.Width()) - 120);
    lblSPDMText.setTop(H - sng(lblSPDMText.Height()) - 60);
    lblSPDKText.setLeft(sng(lblSPDMText.Left()) - sng(lblSPDKText.Width()) - 120);
    lblSPDKText.setTop(H - sng(lblSPDKText.Height()) - 60);
    lblSPDay.setTop(sng(lblSPDMText.Top()) - sng(lblSPDay.Height()) - 60);

    // The protect group takes its heights from the large block.
    lneSProtect.setX1(sng(lblSPDKText.Left()) - 60);
    lneSProtect.setX2(lneVLarge.X1());
    lblSProtect.setLeft(lneSProtect.X1());
    lblSProtect.setWidth(sng(lneVLarge.X1()) - sng(lblSProtect.Left()));
    lblSProtect.setTop(lblLProtect.Top());
    lneSProtect.setY1(lneLProtect.Y1());
    lneSProtect.setY2(lneSProtect.Y1());
    lblSmall.setTop(0);
    lneVSProtect.setEnds(lblSProtect.Left(), lneBigLine.Y1(), lblSProtect.Left(), H);

    // The grey band: from 60 left of the night-km header to lneVLarge.
    lblSmallGray.setLeft(sng(lblSPNKText.Left()) - 60);
    lblSmallGray.setWidth(sng(lneVLarge.X1()) - sng(lblSmallGray.Left()));
    lblSmallGray.setTop(lneSProtect.Y1());
    lblSmallGray.setHeight(H - sng(lblSmallGray.Top()));
    lblSPNight.setLeft(sng(lblSmallGray.Left()) + (sng(lblSmallGray.Width()) - sng(lblSPNight.Width())) / 2);
    lblSPDay.setLeft(sng(lneSProtect.X1())
                     + (sng(lblSmallGray.Left()) - sng(lneVSProtect.X1()) - sng(lblSPDay.Width())) / 2);

    // The isolate group, bounded on the left by lneVSmall (the right end of the name column).
    lblSIFeet.setLeft(sng(lneVSProtect.X1()) - sng(lblSIFeet.Width()) - 60);
    lblSIFeet.setTop(H - 60 - sng(lblSIFeet.Height()));
    lblSIMeter.setLeft(sng(lblSIFeet.Left()) - sng(lblSIMeter.Width()) - 120);
    lblSIMeter.setTop(H - 60 - sng(lblSIMeter.Height()));
    const float vSmall = sng(lblSIMeter.Left()) - 60;
    lneVSmall.setEnds(vSmall, 0, vSmall, H);
    lblSIsolate.setLeft(sng(lneVSmall.X1()) + 60);
    lblSIsolate.setWidth(sng(lneSProtect.X1()) - sng(lneVSmall.X1()) - 120);
    lblSIsolate.setTop(lblSProtect.Top());

    lblSmall.setLeft((sng(lneVLarge.X1()) + sng(lneVSmall.X1()) - sng(lblSmall.Width())) / 2);
}

void DistancesHeader::Correct_frmData()
{
    const double h = frmData.Height();
    lblGrayPanel1.Move(lblSmallGray.Left(), 0, lblSmallGray.Width(), h);
    lblGrayPanel2.Move(lblLargeGray.Left(), 0, lblLargeGray.Width(), h);
    lneData1.setEnds(lneVSmall.X1(), 0, lneVSmall.X1(), h);
    lneData2.setEnds(lneVSProtect.X1(), 0, lneVSProtect.X1(), h);
    lneData3.setEnds(lneVLarge.X1(), 0, lneVLarge.X1(), h);
    lneData4.setEnds(lneVLProtect.X1(), 0, lneVLProtect.X1(), h);
}

void DistancesHeader::change_field_position(const short& Index, const double& top_position)
{
    const float top = sng(top_position);
    for (int c = 0; c < kCellColumns; ++c)
        cellColumn(c)[Index].setLeft(unitHeader(c).Left());
    for (int c = 0; c < kCellColumns; ++c)
        cellColumn(c)[Index].setWidth(unitHeader(c).Width());
    for (int c = 0; c < kCellColumns; ++c)
        cellColumn(c)[Index].setTop(top);
}

// ---------------------------------------------------------------------------------------------
// Explanations: shown while the left button is held down on a heading, hidden on any release.

void DistancesHeader::showSpillText(rt::Label& popup, const rt::Label& heading, double X)
{
    // Placed from the pressed heading, inside frmTitle; pulled up and left to stay inside it.
    popup.setLeft(sng(heading.Left()) + sng(X) / 2);
    popup.setTop(2 * (sng(heading.Top()) + sng(heading.Height())));
    if (sng(popup.Top()) + sng(popup.Height()) > sng(frmTitle.Height()))
        popup.setTop(sng(frmTitle.Height()) - sng(popup.Height()));
    if (sng(popup.Left()) + sng(popup.Width()) > sng(frmTitle.Width()))
        popup.setLeft(sng(frmTitle.Width()) - sng(popup.Width()));
    popup.setVisible(true);
}

void DistancesHeader::showDiagram(rt::Control& popup, const rt::Label& heading, double X, double heightFactor,
                                  bool rightLimitFromDataLeft)
{
    // The diagram stands on the window; the heading's Left inside frmTitle is used as it is.
    popup.setLeft(sng(heading.Left()) + sng(X) / 2);
    popup.setTop(sng(heightFactor) * sng(heading.Height()));
    const float dataBottom = sng(frmData.Top()) + sng(frmData.Height());
    if (sng(popup.Top()) + sng(popup.Height()) > dataBottom)
        popup.setTop(dataBottom - sng(popup.Height()));
    const float rightLimit = rightLimitFromDataLeft ? sng(frmData.Left()) + sng(frmData.Width()) : sng(frmData.Width());
    if (sng(popup.Left()) + sng(popup.Width()) > rightLimit)
        popup.setLeft(rightLimit - sng(popup.Width()));
    popup.setVisible(true);
}

void DistancesHeader::lblSmall_MouseDown(int Button, int Shift, double X, double Y)
{
    (void)Shift;
    (void)Y;
    if (Button == 1)
        showSpillText(lblToolTip1, lblSmall, X);
}

void DistancesHeader::lblSmall_MouseUp(int Button, int Shift, double X, double Y)
{
    (void)Button;
    (void)Shift;
    (void)X;
    (void)Y;
    lblToolTip1.setVisible(false);
}

void DistancesHeader::lblLarge_MouseDown(int Button, int Shift, double X, double Y)
{
    (void)Shift;
    (void)Y;
    if (Button == 1)
        showSpillText(lblToolTip2, lblLarge, X);
}

void DistancesHeader::lblLarge_MouseUp(int Button, int Shift, double X, double Y)
{
    (void)Button;
    (void)Shift;
    (void)X;
    (void)Y;
    lblToolTip2.setVisible(false);
}
