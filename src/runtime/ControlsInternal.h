#pragma once
// What the runtime's controls share among their families (buttons, labels and frames, text boxes,
// lists, scroll bars, pictures), for the control sources only: no window includes it.
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QWidget>

#include "runtime/Controls.h"
#include "runtime/Pictures.h"

namespace rt::detail {

// A widget that paints from its control's properties. A window's controls are destroyed before
// its widgets, and a control array's element before its widget's deferred deletion: once its
// control is gone the widget paints nothing.
class PaintsForControl {
public:
    virtual ~PaintsForControl() = default;
    virtual void forgetControl() = 0;
};
template <class C>
class ControlWidget : public QWidget, public PaintsForControl {
public:
    ControlWidget(C* owner, QWidget* parent) : QWidget(parent), owner_(owner) {}
    void forgetControl() override { owner_ = nullptr; }

protected:
    C* owner_;
};

// The style of the text boxes and command buttons (see PanelStyle in Controls.cpp).
QStyle* panelStyle();

// A frame, or a picture box: a frame that shows a picture.
class FrameWidget : public ControlWidget<Frame>, public PlainBackground {
public:
    FrameWidget(Frame* owner, QWidget* parent) : ControlWidget(owner, parent) { setAutoFillBackground(false); }
    QString picture;

    std::optional<QColor> plainColourUnder(const QRect& area) const override
    {
        if (!owner_ || !picture.isEmpty())
            return std::nullopt;
        if (owner_->BorderStyle() != 0) {
            // Inside the etched lines (see paintEvent), clear of the caption.
            QFontMetrics fm(font());
            const int half = owner_->Caption().isEmpty() ? 0 : fm.height() / 2;
            if (!rect().adjusted(2, half + 2, -3, -3).contains(area))
                return std::nullopt;
            if (!owner_->Caption().isEmpty()) {
                const int tw = fm.horizontalAdvance(QString(owner_->Caption()).remove('&')) + 4;
                if (QRect(6, 0, tw, fm.height()).intersects(area))
                    return std::nullopt;
            }
        }
        return toQColor(owner_->BackColor());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!owner_)
            return;
        QPainter p(this);
        p.fillRect(rect(), toQColor(owner_->BackColor()));
        if (!picture.isEmpty())
            pictures::draw(p, picture, QRectF(QPointF(0, 0), pictures::naturalSize(picture)));
        if (owner_->BorderStyle() != 0) {
            // An etched frame with its caption cut into the top line.
            QFontMetrics fm(font());
            const int half = owner_->Caption().isEmpty() ? 0 : fm.height() / 2;
            QRect r = rect().adjusted(0, half, -2, -2);
            p.setPen(palette().color(QPalette::Dark));
            p.drawRect(r);
            p.setPen(palette().color(QPalette::Light));
            p.drawRect(r.translated(1, 1));
            if (!owner_->Caption().isEmpty()) {
                QString text = owner_->Caption();
                const int tw = fm.horizontalAdvance(QString(text).remove('&')) + 4;
                QRect tr(6, 0, tw, fm.height());
                p.fillRect(tr, toQColor(owner_->BackColor()));
                p.setPen(toQColor(owner_->ForeColor()));
                p.drawText(tr, Qt::AlignCenter | Qt::TextShowMnemonic, text);
            }
        }
    }
};

}  // namespace rt::detail
