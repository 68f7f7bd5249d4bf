// The file-open dialog's choices: each choice shows the files its pattern names, and "*.*"
// shows every file, also one without an extension.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include "runtime/Runtime.h"

namespace {

// The patterns the dialog filters a choice by: what stands between its last parentheses.
QStringList patternsOf(const QString& choice)
{
    static const QRegularExpression inParentheses(QStringLiteral("\\(([^()]*)\\)$"));
    const QRegularExpressionMatch m = inParentheses.match(choice);
    return m.hasMatch() ? m.captured(1).split(' ', Qt::SkipEmptyParts) : QStringList{choice};
}

TEST(FileDialog, EveryFileChoiceShowsFilesWithAndWithoutExtension)
{
    const QStringList choices = rt::fileDialogFilters("Microsoft Access (*.mdb)|*.mdb|*.*|*.*");
    ASSERT_EQ(choices.size(), 2);
    EXPECT_TRUE(choices[0].startsWith("Microsoft Access (*.mdb)"));
    EXPECT_TRUE(choices[1].startsWith("*.*"));
    struct Case {
        int choice;
        QString file;
        bool shown;
    };
    const Case cases[] = {
        {0, "duvoz2iz.mdb", true}, {0, "GUIA.MDB", true},  {0, "guia", false},  {0, "notas.txt", false},
        {1, "duvoz2iz.mdb", true}, {1, "guia", true},      {1, "notas.txt", true}, {1, ".oculto", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(choices[c.choice].toStdString() + " / " + c.file.toStdString());
        EXPECT_EQ(QDir::match(patternsOf(choices[c.choice]), c.file), c.shown);
    }
}

}  // namespace
