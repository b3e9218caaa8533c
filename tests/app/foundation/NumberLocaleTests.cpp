// Numbers are read and written in the C locale whatever the user's locale: the same table of number
// texts gives the same results under a comma-decimal locale (de_DE: "1,5" is one and a half there, and
// printf writes "0,5").
#include "app/foundation/GridInputChecks.h"
#include "app/foundation/GridProcedures.h"
#include "platform/vb/VbRuntime.h"
#include "tests/support/ScriptedInteraction.h"

#include <QLocale>
#include <clocale>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct NumberCase {
    const char* name;
    std::function<QString()> result;
    QString expected;
};

QString Bool(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// Types `text` into a cell of a fresh grid, runs the check and gives the cell's text afterwards and the
// number of message boxes it showed, as "text|boxes". `boxes` OK answers are ready for its boxes.
QString AfterCheck(const QString& text, int boxes, const std::function<void(grid::SpreadGrid&)>& check)
{
    grid::SpreadGrid grid;
    SetSpreadSize(grid, 4, 2);
    SetCellText(grid, 1, 1, QStringLiteral("1.5"));   // From of the depth checks
    SetCellText(grid, 2, 1, text);
    auto guard = ScriptedInteraction::Install();
    for (int i = 0; i < boxes; ++i)
        guard->AnswerMsgBox(forms::vbOK);
    check(grid);
    return GetCellText(grid, 2, 1) + u'|' + QString::number(guard->Transcript().size());
}

const std::vector<NumberCase>& Cases()
{
    static const std::vector<NumberCase> cases{
        {"IsNumeric point", [] { return Bool(vb::IsNumeric(QStringLiteral("1.5"))); }, QStringLiteral("True")},
        // A comma only groups whole digits in threes; it is never a decimal comma, and "1,5" (fifteen or one
        // and a half, nobody can tell) is no number at all.
        {"IsNumeric comma", [] { return Bool(vb::IsNumeric(QStringLiteral("1,5"))); }, QStringLiteral("False")},
        {"IsNumeric grouped", [] { return Bool(vb::IsNumeric(QStringLiteral("1,500"))); }, QStringLiteral("True")},
        {"CDbl grouped", [] { return vb::CStr(vb::CDbl(QStringLiteral("1,500.5"))); }, QStringLiteral("1500.5")},
        {"Val comma", [] { return QString::number(vb::Val(QStringLiteral("1,5"))); }, QStringLiteral("1")},
        {"Val", [] { return QString::number(vb::Val(QStringLiteral("2.75m"))); }, QStringLiteral("2.75")},
        {"CDbl", [] { return vb::CStr(vb::CDbl(QStringLiteral("-0.125"))); }, QStringLiteral("-0.125")},
        {"CInt half to even", [] { return QString::number(vb::CInt(QStringLiteral("2.5"))); }, QStringLiteral("2")},
        {"CStr fraction", [] { return vb::CStr(0.5); }, QStringLiteral("0.5")},
        {"CStr large", [] { return vb::CStr(1e20); }, QStringLiteral("1E+20")},
        {"Format 0.00", [] { return vb::Format(3.14159, QStringLiteral("0.00")); }, QStringLiteral("3.14")},
        {"Format grouping", [] { return vb::Format(1234567.5, QStringLiteral("###,###,###.###")); },
         QStringLiteral("1,234,567.5")},
        {"Format text", [] { return vb::Format(QStringLiteral("12.5"), QStringLiteral("#########.###")); },
         QStringLiteral("12.5")},
        {"grid numeric kept",
         [] { return AfterCheck(QStringLiteral("12.5"), 0, [](grid::SpreadGrid& g) { CheckCellNumeric(g, 2, 1); });
         },
         QStringLiteral("12.5|0")},
        {"grid numeric told",
         [] { return AfterCheck(QStringLiteral("12.5cm"), 1, [](grid::SpreadGrid& g) { CheckCellNumeric(g, 2, 1); });
         },
         QStringLiteral("12.5cm|1")},
        {"grid depth in order",
         [] {
             return AfterCheck(QStringLiteral("2.25"), 0,
                               [](grid::SpreadGrid& g) { CompareDepthPoint(g, 1, 2, 2, 1, false, false); });
         },
         QStringLiteral("2.25|0")},
        {"grid depth out of order",
         [] {
             return AfterCheck(QStringLiteral("1.25"), 1,
                               [](grid::SpreadGrid& g) { CompareDepthPoint(g, 1, 2, 2, 1, false, false); });
         },
         QStringLiteral("|1")},
        {"grid percent",
         [] { return AfterCheck(QStringLiteral("99.99"), 0, [](grid::SpreadGrid& g) { CheckPercentValue(g, 2, 1); });
         },
         QStringLiteral("99.99|0")},
        {"grid percent above 100",
         [] { return AfterCheck(QStringLiteral("100.5"), 1, [](grid::SpreadGrid& g) { CheckPercentValue(g, 2, 1); });
         },
         QStringLiteral("|1")},
    };
    return cases;
}

// Switches the C library and Qt's default locale for the test's length.
class LocaleScope {
public:
    explicit LocaleScope(const char* name) : ok_(std::setlocale(LC_ALL, name) != nullptr)
    {
        QLocale::setDefault(QLocale(QString::fromLatin1(name).section(u'.', 0, 0)));
    }
    ~LocaleScope()
    {
        std::setlocale(LC_ALL, "");
        std::setlocale(LC_NUMERIC, "C");
        QLocale::setDefault(QLocale::c());
    }
    bool ok() const { return ok_; }

private:
    bool ok_;
};

void ExpectTable(const char* locale)
{
    for (const NumberCase& k : Cases())
        EXPECT_EQ(k.result().toStdString(), k.expected.toStdString()) << k.name << " under " << locale;
}

TEST(NumberTextsTest, AreTheSameUnderTheCLocale)
{
    LocaleScope scope("C");
    ASSERT_TRUE(scope.ok());
    ExpectTable("C");
}

TEST(NumberTextsTest, AreTheSameUnderACommaDecimalLocale)
{
    LocaleScope scope("de_DE.UTF-8");
    // scripts/install-deps generates the locale; without it the test would prove nothing.
    ASSERT_TRUE(scope.ok()) << "the locale de_DE.UTF-8 is missing (scripts/install-deps makes it)";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", 0.5);
    ASSERT_EQ(std::string(buffer), "0,5") << "the locale does not write a decimal comma";
    ExpectTable("de_DE.UTF-8");
}

}  // namespace
