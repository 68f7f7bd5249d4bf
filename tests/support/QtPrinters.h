#pragma once
// How failed assertions print Qt texts and sizes: readable, instead of raw bytes.
#include <QSize>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << "[" << l.join(", ").toStdString() << "]"; }
inline void PrintTo(const QSize& z, std::ostream* os) { *os << z.width() << 'x' << z.height(); }
