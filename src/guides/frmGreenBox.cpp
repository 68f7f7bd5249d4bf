#include "guides/frmGreenBox.h"

#include <QWidget>

#include "frame/General.h"

namespace {
// The box is never narrower than this: the name column keeps its room beside value columns
// made as wide as their widest values.
const double kMinWidth = 9180;
// The header band keeps its design height.
const double kHeaderHeight = 1935;
}  // namespace

frmGreenBox::frmGreenBox() : rt::Form(rt::FormKind::TopLevel), DistancesHeader(static_cast<rt::Form&>(*this))
{
    // A small tool window of its own, without minimize and maximize buttons; the user can't
    // resize it.
    window()->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setBackColor(0x008000);
    frmHeader.Move(0, 0, 8445, kHeaderHeight);

    // The column headings of the box wrap within their width.
    lblIDText.setWordWrap(true);
    lblIDText.setWidth(615);
    lblMatText.setWordWrap(true);

    lblID[0].setBackStyle(0);
    lblID[0].setAlignment(2);
    lblID[0].Move(0, 0, 375, 195);
    // A long name wraps: the row grows with it.
    lblMat[0].setBackStyle(0);
    lblMat[0].setAlignment(0);
    lblMat[0].setWordWrap(true);
    lblMat[0].setAutoSize(true);
}

// ---- loading ----

void frmGreenBox::Form_Load()
{
    Insert_Data_Language();
    frmData.setVisible(false);
    m_rsGreenBox = General::g_db.OpenRecordset(General::g_SQL_GreenBox);
    // A query that finds no row leaves the row empty under its header.
    if (m_rsGreenBox.RecordCount() > 0) {
        m_rsGreenBox.MoveFirst();
        lblID[0].setCaption(m_rsGreenBox.Text("ID"));
        lblMat[0].setCaption(m_rsGreenBox.Text("Name_of_material"));
        lblMat[0].setToolTipText(m_rsGreenBox.Text("Name_of_material"));
        insert_data_in_field(0);
    }
    setWidth(8445);
}

void frmGreenBox::insert_data_in_field(const short& Index)
{
    // Small spill first, then large; each: isolation metres, feet; day km, miles; night km, miles.
    static const char* const fields[kCellColumns] = {
        "SP_Isolate_meters", "SP_Isolate_feets", "SP_Protect_Day_km", "SP_Protect_Day_miles",
        "SP_Protect_Night_km", "SP_Protect_Night_miles", "LP_Isolate_meters", "LP_Isolate_feets",
        "LP_Protect_Day_km", "LP_Protect_Day_miles", "LP_Protect_Night_km", "LP_Protect_Night_miles"};
    for (int c = 0; c < kCellColumns; ++c)
        cellColumn(c)[Index].setCaption(m_rsGreenBox.Text(fields[c]));
}

void frmGreenBox::Insert_Data_Language()
{
    setCaption(QString::fromUtf8("Tabla de distancias de aislamiento inicial y acción protectora"));
    setHeaderTexts();
}

// ---- layout: one row under the header, the window as high as the row needs ----

void frmGreenBox::Form_Resize()
{
    QWidget* w = window();
    // Our own size changes below must not be held back by the fixed size of the last layout.
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    rt::tryStep([&] {
        if (Width() < kMinWidth)
            setWidth(kMinWidth);
    });
    rt::tryStep([&] { frmData.setVisible(false); });
    rt::tryStep([&] { frmHeader.setVisible(false); });
    rt::tryStep([&] { frmHeader.Move(0, 0, ScaleWidth(), frmHeader.Height()); });
    rt::tryStep([&] {
        frmTitle.setLeft(120);
        frmTitle.setTop(120);
    });
    rt::tryStep([&] { frmTitle.setWidth(frmHeader.Width() - frmTitle.Left() - 120); });
    rt::tryStep([&] { frmTitle.setHeight(frmHeader.Height() - frmTitle.Top()); });
    rt::tryStep([&] {
        lblIDText.setLeft(0);
        lblIDText.setTop(frmTitle.Height() - lblIDText.Height() - 60);
    });
    rt::tryStep([&] { Place_large_spill(); });
    rt::tryStep([&] { Place_small_spill(); });
    rt::tryStep([&] { lblMatText.setLeft(lblIDText.Left() + lblIDText.Width() + 90); });
    rt::tryStep([&] { lblMatText.setWidth(lneVSmall.X1() - lblMatText.Left() - 60); });
    rt::tryStep([&] { lblMatText.setTop(frmTitle.Height() - lblMatText.Height() - 60); });
    rt::tryStep([&] {
        frmData.setLeft(120);
        frmData.setTop(frmHeader.Top() + frmHeader.Height());
    });
    rt::tryStep([&] { frmData.setWidth(frmTitle.Width()); });
    rt::tryStep([&] { lblID[0].setLeft(lblIDText.Left()); });
    rt::tryStep([&] { lblMat[0].setLeft(lblMatText.Left()); });
    rt::tryStep([&] { lblMat[0].setWidth(lneVSmall.X1() - lblMat[0].Left()); });
    rt::tryStep([&] {
        lblID[0].setTop(0);
        lblMat[0].setTop(0);
    });
    rt::tryStep([&] { change_field_position(0, 0.0); });
    rt::tryStep([&] { frmData.setHeight(lblMat[0].Top() + lblMat[0].Height()); });
    rt::tryStep([&] { Correct_frmData(); });
    rt::tryStep([&] { frmData.setVisible(true); });
    rt::tryStep([&] { frmHeader.setVisible(true); });
    rt::tryStep([&] { setHeight(frmData.Height() + frmData.Top() + 420); });

    // Centred on the screen the first time it is laid out at its final size.
    if (!centred_) {
        centred_ = true;
        rt::tryStep([&] {
            Move((rt::Screen::Width() - Width()) / 2, (rt::Screen::Height() - Height()) / 2, Width(), Height());
        });
    }
    w->setFixedSize(w->size());
}

// ---- closing ----

void frmGreenBox::Form_Deactivate()
{
    // Another window of the program became active: the box goes away.
    rt::Forms::Unload(*this);
}

void frmGreenBox::Form_Unload(int& Cancel)
{
    (void)Cancel;
    if (m_rsGreenBox.isOpen())
        m_rsGreenBox.Close();
}
