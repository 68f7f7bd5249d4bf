#include "tables/frmZoom.h"

frmZoom::frmZoom() : rt::Form(rt::FormKind::TopLevel)
{
    // Each enlarged copy is the chart picture drawn at twice its natural size.
    for (int i = 0; i <= 39; ++i) {
        if (i == 26)
            continue;
        rt::Image& img = i == 0 ? imgPlacard[0] : imgPlacard.Load(i);
        img.setStretch(true);
        img.setPicture(picturePath(i));
        img.Move(0, 0, img.pictureWidth() * Enlargement, img.pictureHeight() * Enlargement);
    }
}

QString frmZoom::picturePath(int index)
{
    const QString name = QStringLiteral("%1.svg").arg(index, 2, 10, QLatin1Char('0'));
    return index <= 25 ? QStringLiteral(":/placards/") + name : QStringLiteral(":/vehicles/") + name;
}
