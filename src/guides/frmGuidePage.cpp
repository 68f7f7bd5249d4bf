#include "guides/frmGuidePage.h"

#include <algorithm>
#include <cmath>

#include "frame/General.h"
#include "guides/frmGreenBox.h"

namespace {

// Sentence roles on a guide page.
constexpr int kPlain = 0;
constexpr int kBold = 1;
constexpr int kProductClass = 2;
constexpr int kHeadingBar = 3;
constexpr int kSubHeading = 4;
constexpr int kTitle = 5;
constexpr int kBoldInPrint = 6;

constexpr rt::Color kOrange = 0x0080FF;   // red 255, green 128, blue 0
constexpr rt::Color kGrey = 0xC0C0C0;

// A whole number in the 16-bit range, rounded to the nearest (ties to even); overflow is error 6.
short toShort(double v)
{
    const double r = std::nearbyint(v);
    if (!(r >= -32768.0 && r <= 32767.0))
        throw base::Error(6, "Overflow");
    return static_cast<short>(r);
}

bool isTextRole(int code)
{
    return code == kPlain || code == kBold || code == kHeadingBar || code == kSubHeading || code == kBoldInPrint;
}

}  // namespace

frmGuidePage::frmGuidePage() : rt::Form(rt::FormKind::MdiChild)
{
    setBackColor(kOrange);
    // In its normal state: room for the guide's title beside its number and for the text.
    Move(0, 0, 10500, 7500);
    setWindowState(2);

    frmHeader.setBorderStyle(0);
    frmHeader.setBackColor(kOrange);

    lblGuide.setFont({"Arial Black", 20.25});
    lblGuide.setBackStyle(0);
    lblGuide.setAutoSize(true);

    lblProduct.setFont({"Arial Black", 12});
    lblProduct.setBackStyle(0);
    lblProduct.setWordWrap(true);
    lblProduct.setAutoSize(true);

    cmdPrint.Move(0, 0, 975, 375);
    cmdIIPAD.Move(0, 0, 975, 375);
    cmdIIPAD.setVisible(false);

    lblNameProduct.setVisible(false);
    lblNameProduct.setFont({"MS Sans Serif", 9.75});
    lblNameProduct.setBackStyle(0);
    lblNameProduct.setWordWrap(true);
    lblNameProduct.setAutoSize(true);

    vsGuide.setWidth(255);
    vsGuide.setMin(0);

    frmWhite.setBorderStyle(0);
    frmWhite.setBackColor(rt::vbWhite);

    // The panel scrolls under the header, never over it.
    frmHeader.ZOrder(0);

    lblText[0].setBackColor(kGrey);
    lblText[0].setFont({"MS Sans Serif", 9.75});
    lblText[0].setAutoSize(true);

    cmdPrint.Click = [this] { cmdPrint_Click(); };
    cmdIIPAD.Click = [this] { cmdIIPAD_Click(); };
    vsGuide.Change = [this] { vsGuide_Change(); };
    vsGuide.Scroll = [this] { vsGuide_Scroll(); };
}

// ---- building the page from the sentences of g_rsGuidePage ----

void frmGuidePage::Form_Load()
{
    using namespace General;

    Insert_Text_Language();
    frmWhite.setVisible(false);
    stackedWidth_ = -1;
    lastLabelIndex = -1;
    lastLineIndex = -1;
    // Element 0 of each array exists already: the first sentence and the first rule reuse it.
    bool labelPending = true;
    bool lineZeroPending = true;
    lnLine[0].setVisible(false);
    // The panel takes its width first, so each sentence is measured at the width it is shown at
    // rather than at the narrow width of the label from design: wrapping every sentence into a
    // column a few words wide costs many times the final measuring.
    Form_Resize();

    g_rsGuidePage.MoveFirst();
    while (!g_rsGuidePage.EOF_()) {
        const QString text = g_rsGuidePage.Text("Sentences");
        const QVariant codeValue = g_rsGuidePage.Field("Code");
        const int code = codeValue.isNull() ? -1 : codeValue.toInt();
        // A row that has nothing to show (no text, or a role the page does not know) takes no
        // place on the page, so it leaves no blank bar or empty line behind.
        const bool shown = !text.isEmpty() && (isTextRole(code) || code == kProductClass || code == kTitle);
        if (shown) {
            rt::Label& label = nextTextLabel(labelPending);
            const short k = lastLabelIndex;
            switch (code) {
            case kPlain:
            case kBoldInPrint:
                label.setCaption(text);
                label.setTag(QString::number(code));
                Format_label(k, 0, rt::vbWhite, rt::vbBlack, false);
                break;
            case kBold:
                label.setCaption(text);
                label.setTag(QString::number(code));
                Format_label(k, 0, rt::vbWhite, rt::vbBlack, true);
                break;
            case kHeadingBar:
                label.setCaption(text);
                label.setTag(QString::number(code));
                Format_label(k, 2, rt::vbBlack, rt::vbWhite, true);
                break;
            case kSubHeading: {
                rt::Line& rule = nextRuleLine(lineZeroPending);
                rule.ZOrder(0);
                label.setCaption(text);
                label.setTag(QString::number(code));
                Format_label(k, 0, kGrey, rt::vbBlack, true);
                label.setWordWrap(false);
                break;
            }
            case kProductClass:
            case kTitle:
                if (code == kProductClass) {
                    lblProduct.setCaption(text);
                } else {
                    lblGuide.setCaption(text);
                    setCaption(text);
                }
                // The header line takes no label: the next sentence uses this one.
                --lastLabelIndex;
                labelPending = true;
                break;
            default:
                break;
            }
        }
        g_rsGuidePage.MoveNext();
    }
    // A label handed back by a header line that no later sentence reused stays out of sight.
    if (labelPending && lblText.exists(lastLabelIndex + 1))
        lblText[lastLabelIndex + 1].setVisible(false);

    if (lastLabelIndex >= 0)
        frmWhite.setHeight(std::max(0.0, lblText[lastLabelIndex].Top() + lblText[lastLabelIndex].Height() - frmWhite.Top()));

    if (!g_GuidePage_nameProduct.isEmpty()) {
        lblNameProduct.setCaption(g_GuidePage_nameProduct);
        lblNameProduct.setVisible(true);
        g_GuidePage_nameProduct.clear();
    }

    Form_Resize();
    frmWhite.setVisible(true);
    g_rsGuidePage.Close();
}

rt::Label& frmGuidePage::nextTextLabel(bool& pendingReuse)
{
    const short k = static_cast<short>(lastLabelIndex + 1);
    lastLabelIndex = k;
    if (pendingReuse) {
        pendingReuse = false;
        rt::Label& label = lblText[k];
        label.setTop(frmWhite.Top());
        label.setWidth(frmWhite.Width());
        // The element from design wraps its text like every other one.
        label.setWordWrap(true);
        return label;
    }
    rt::Label& label = lblText.Load(k);
    label.setVisible(true);
    label.setAutoSize(true);
    label.setWordWrap(true);
    label.ZOrder(0);
    label.setTop(lblText[k - 1].Top() + lblText[k - 1].Height());
    return label;
}

rt::Line& frmGuidePage::nextRuleLine(bool& lineZeroPending)
{
    lastLineIndex = static_cast<short>(lastLineIndex + 1);
    if (lineZeroPending) {
        lineZeroPending = false;
        lnLine[lastLineIndex].setVisible(true);
        return lnLine[lastLineIndex];
    }
    rt::Line& rule = lnLine.Load(lastLineIndex);
    rule.setVisible(true);
    return rule;
}

// ---- layout: at the end of the build, on every resize and every activation ----

void frmGuidePage::Form_Activate()
{
    Form_Resize();
}

void frmGuidePage::Form_Resize()
{
    // Each step goes on even when an earlier one fails (a maximized window can't be sized, a
    // window too small leaves no room for the scroll bar, ...).
    rt::tryStep([&] {
        if (Width() < 5000)
            setWidth(5000);
    });
    rt::tryStep([&] {
        if (Height() < 2085)
            setHeight(2085);
    });
    rt::tryStep([&] { frmHeader.Move(0, 0, ScaleWidth(), frmHeader.Height()); });
    rt::tryStep([&] { lblGuide.Move(frmHeader.Left() + 120, 120); });
    rt::tryStep([&] {
        lblProduct.Move(lblGuide.Left() + lblGuide.Width() + 120, lblGuide.Top() + 60);
        lblProduct.setWidth(frmHeader.Width() - frmHeader.Left() - 120 - lblProduct.Left());
    });
    rt::tryStep([&] { cmdPrint.setTop(lblGuide.Top() + lblGuide.Height()); });
    rt::tryStep([&] {
        if (cmdIIPAD.Visible()) {
            cmdPrint.setLeft(lblGuide.Left());
            cmdIIPAD.setLeft(cmdPrint.Left() + cmdPrint.Width() + 120);
            cmdIIPAD.setTop(cmdPrint.Top());
        } else {
            cmdPrint.setLeft(lblGuide.Left() + (lblGuide.Height() + cmdPrint.Height()) / 2);
        }
    });
    short headerBottom = 0;
    rt::tryStep([&] {
        short productBottom = toShort(lblProduct.Top() + lblProduct.Height());
        short buttonBottom = toShort(cmdPrint.Top() + cmdPrint.Height());
        headerBottom = max_two_nbr(productBottom, buttonBottom);
    });
    rt::tryStep([&] {
        if (lblNameProduct.Visible()) {
            lblNameProduct.setLeft(240);
            lblNameProduct.setWidth(frmHeader.Width() - frmHeader.Left() - lblNameProduct.Left() - 360);
            lblNameProduct.setTop(headerBottom + 360);
            frmHeader.setHeight(lblNameProduct.Top() + lblNameProduct.Height());
        } else {
            frmHeader.setHeight(headerBottom + 120);
        }
    });
    rt::tryStep([&] {
        vsGuide.Move(ScaleWidth() - vsGuide.Width(), frmHeader.Top() + frmHeader.Height(), vsGuide.Width(),
                     vsGuide.Height());
        vsGuide.setHeight(ScaleHeight() - vsGuide.Top());
    });
    rt::tryStep([&] {
        // The scroll bar's place stays free even when the bar is hidden.
        frmWhite.Move(240, frmWhite.Top(), frmWhite.Width(), frmWhite.Height());
        frmWhite.setWidth(vsGuide.Left() - 240 - frmWhite.Left());
        frmWhite.setHeight(ScaleHeight() - 240 - frmWhite.Top());
    });
    rt::tryStep([&] {
        // Stacking the sentences measures every wrapped text, so it runs only when its result
        // can change: at a panel width the labels were not stacked at since the page was built.
        // While the window is still hidden during its build it waits for the first showing,
        // which always follows and lays the page out at the size it is shown at.
        if (!Visible())
            return;
        if (frmWhite.Width() == stackedWidth_) {
            frmWhite.setHeight(stackedHeight_);
            return;
        }
        Change_guide_position();
        stackedWidth_ = frmWhite.Width();
        stackedHeight_ = frmWhite.Height();
    });
    rt::tryStep([&] {
        vsGuide.setVisible(frmWhite.Height() + frmHeader.Top() + frmHeader.Height() + 820 > Height());
    });
    rt::tryStep([&] { vsGuide_Change(); });
    rt::tryStep([&] {
        // One unit of the bar moves the text by lastLabelIndex twips; with a single label the
        // range can't be computed and stays as it is.
        if (lastLabelIndex == 0)
            throw base::Error(11, "Division by zero");
        const double range = frmWhite.Height() - ScaleHeight() + frmHeader.Top() + frmHeader.Height() + 360;
        // The whole page fits: nothing to scroll (the range never runs below the bar's minimum,
        // which would push the text down the page).
        const short maximum = toShort(std::clamp(range / lastLabelIndex, 0.0, 32767.0));
        vsGuide.setMax(maximum);
        vsGuide.setLargeChange(toShort((vsGuide.Max() - vsGuide.Min()) / 3.0));
    });
}

void frmGuidePage::Change_guide_position()
{
    int rule = 0;
    for (int i = 0; i <= lastLabelIndex; ++i) {
        rt::Label& label = lblText[i];
        label.setLeft(0);
        label.setTop(i == 0 ? 0 : lblText[i - 1].Top() + lblText[i - 1].Height());
        if (label.Tag() != "4") {
            label.setWidth(frmWhite.Width());
        } else {
            rt::Line& line = lnLine[rule++];
            line.setEnds(0, label.Top(), frmWhite.Width(), label.Top());
        }
    }
    if (lastLabelIndex >= 0)
        frmWhite.setHeight(lblText[lastLabelIndex].Top() + lblText[lastLabelIndex].Height());
}

// ---- scrolling ----

void frmGuidePage::vsGuide_Change()
{
    frmWhite.setTop(frmHeader.Top() + frmHeader.Height() + 120 - double(lastLabelIndex) * vsGuide.Value());
}

void frmGuidePage::vsGuide_Scroll()
{
    vsGuide_Change();
}

// ---- the distances button ----

void frmGuidePage::cmdIIPAD_Click()
{
    General::g_SQL_GreenBox = cmdIIPAD_query;
    rt::Forms::Unload<frmGreenBox>();
    rt::Forms::get<frmGreenBox>().Show();
}

// ---- public procedures ----

void frmGuidePage::Format_label(short Position, short Align, rt::Color back_color, rt::Color fore_color, bool bold_text)
{
    rt::Label& label = lblText[Position];
    label.setAlignment(Align);
    label.setBackColor(back_color);
    label.setForeColor(fore_color);
    label.setFontBold(bold_text);
}

short frmGuidePage::max_two_nbr(short first_nbr, short second_nbr)
{
    return first_nbr > second_nbr ? first_nbr : second_nbr;
}

void frmGuidePage::Insert_Text_Language()
{
    cmdPrint.setCaption("&Imprimir");
    cmdPrint.setToolTipText("Imprimir esta página de la guía");
    cmdIIPAD.setCaption("DAIAP");
    cmdIIPAD.setToolTipText("Distancias de aislamiento inicial y acción protectora");
}
