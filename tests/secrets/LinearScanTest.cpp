#include "secrets/MatchLength.h"
#include "secrets/SecretDetector.h"
#include "secrets/SecretText.h"

#include <QRandomGenerator>
#include <QString>

#include <gtest/gtest.h>

using namespace tamo;

namespace {

struct LengthCase
{
    const char *pattern;
    size_t longest;
};

class MatchLengthTest : public ::testing::TestWithParam<LengthCase>
{
};

TEST_P(MatchLengthTest, ReadsTheLongestMatchFromThePattern)
{
    EXPECT_EQ(longestMatch(GetParam().pattern), GetParam().longest) << GetParam().pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, MatchLengthTest,
    ::testing::Values(LengthCase{R"(ghp_([0-9A-Za-z]{36})(?:[^0-9A-Za-z_-]|$))", 41},
                      LengthCase{R"((?i)(?:key|passphrase)[0-9A-Za-z_.-]{0,40}["'\]]{0,2}[ \t]{0,8}[=:])", 61},
                      LengthCase{R"((?m)^[ \t]*(data|stringData):[ \t]*\r?$)", unbounded},
                      LengthCase{R"(x{2,5}?y?)", 6},
                      LengthCase{R"([^]a-]\x80\$\b)", 3},
                      LengthCase{R"((?:ab|c)|defg)", 4},
                      // No upper limit, or a construct not read: never less than the truth.
                      LengthCase{R"(AQE([0-9A-Za-z+/=._~-]{80,}))", unbounded},
                      LengthCase{R"(a+b)", unbounded},
                      LengthCase{R"(\pLx)", unbounded},
                      LengthCase{R"((?P<name>a))", unbounded},
                      LengthCase{R"((ab)", unbounded}));

// Read on along the text, the last occurrence within reach is the one a
// search back from each offset finds, whichever order the offsets come in.
TEST(LastOccurrenceTest, AgreesWithASearchBackFromEachOffset)
{
    const QString text = QStringLiteral("- name: A\n  value: x\nvalue: y NAME=b value: nam value: e name");
    constexpr qsizetype reach = 12;
    const auto searchedBack = [&](qsizetype end) {
        const qsizetype from = std::max<qsizetype>(0, end - reach);
        const qsizetype at = secrettext::lastIndexOfIgnoringCase(QStringView(text).sliced(from, end - from), u"name");
        return at < 0 ? -1 : from + at;
    };
    secrettext::LastOccurrence inOrder(text, u"name", reach);
    for (qsizetype end = 0; end <= text.size(); end += 3)
        EXPECT_EQ(inOrder.before(end), searchedBack(end)) << end;
    for (qsizetype end = text.size(); end >= 0; end -= 5)
        EXPECT_EQ(inOrder.before(end), searchedBack(end)) << end;
}

// A kept answer is given back only for the same value under the same flags.
TEST(LastAnswerTest, ComputesAgainForAnotherValueOrFlags)
{
    secrettext::LastAnswer<int> last;
    int computed = 0;
    const auto ask = [&](QStringView value, int flags) { return last(value, flags, [&] { return ++computed; }); };
    EXPECT_EQ(ask(u"hunter2x", 0), 1);
    EXPECT_EQ(ask(u"hunter2x", 0), 1);
    EXPECT_EQ(ask(u"hunter2x", 1), 2);
    EXPECT_EQ(ask(u"hunter2", 1), 3);
    EXPECT_EQ(ask(u"hunter2x", 1), 4);
}

QString repeated(const QString &unit, qsizetype length)
{
    QString text;
    while (text.size() < length)
        text += unit;
    return text.left(length);
}

QString randomRun(QLatin1String alphabet, qsizetype length)
{
    QRandomGenerator random(3);
    QString text(length, Qt::Uninitialized);
    for (QChar &c : text)
        c = QLatin1Char(alphabet[random.bounded(int(alphabet.size()))]);
    return text;
}

struct ShapeCase
{
    const char *name;
    QString text;
    size_t minCharsPerJudged; // characters of text for each match judged
};

void PrintTo(const ShapeCase &c, std::ostream *os)
{
    *os << c.name;
}

class LinearScanTest : public ::testing::TestWithParam<ShapeCase>
{
};

// Counted, not timed: a pattern read along a whole long line for every
// literal it holds, or a value read again after every separator inside it,
// makes the work grow faster than the text.
TEST_P(LinearScanTest, WorkStaysWithinAFewTimesTheText)
{
    const ShapeCase &shape = GetParam();
    SecretDetector::ScanWork work;
    EXPECT_FALSE(SecretDetector::containsSecret(shape.text, work));
    constexpr size_t maxSearchedPerChar = 8; // characters the patterns ran over
    EXPECT_LE(work.searched, maxSearchedPerChar * size_t(shape.text.size()));
    EXPECT_LE(work.judged * shape.minCharsPerJudged, size_t(shape.text.size()));
    constexpr size_t maxReadSlowly = 4096;
    EXPECT_LE(work.readSlowly, maxReadSlowly);
}

constexpr qsizetype length = 256 * 1024;

INSTANTIATE_TEST_SUITE_P(
    Shapes, LinearScanTest,
    ::testing::Values(
        ShapeCase{"AssignmentsInsideOneValue", repeated(QStringLiteral("token="), length), 200},
        ShapeCase{"PasswordsInsideOneValue", repeated(QStringLiteral("password="), length), 200},
        // One token to the text's end, where a character ending a token ends the text.
        ShapeCase{"TokenRunningToTheEnd", repeated(QStringLiteral("AQE="), length), 10000},
        ShapeCase{"AlphanumericRun", randomRun(QLatin1String("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), length), 10000}));

// Where matches crowd, the next one is looked for where it may start: one
// right after another, one past words that only hold a keyword, one in
// another case, and a token after tokens that are no secret, are all found.
TEST(CrowdedMatchesTest, TheSecretAmongThemIsFound)
{
    const QString password = QStringLiteral("Tr0ub4dorXq3zW9v");
    const QString slackToken = QStringLiteral("xoxb-" "7851426367897-1057750818565-ufmcTZv6Alsau4ywWylEHwUw");
    const std::pair<QString, QString> crowdedAndSecret[] = {
        {"key: a key: b key: c password: ", password},
        {"key: a monkey key: b turkey keys\npassword: ", password},
        {"KEY: a Key: b kEy: c PASSWORD: ", password},
        {"token=token=token= api_key=", password},
        {"password=password=", password},
        {"SLACK_BOT_TOKEN=xoxb-0000000000-0000000000-xxxxxxxxxxxxxxxxxxxxxxxx xoxb-1 ", slackToken},
    };
    for (const auto &[crowded, secret] : crowdedAndSecret) {
        EXPECT_FALSE(SecretDetector::containsSecret(crowded + u'x')) << qPrintable(crowded);
        EXPECT_TRUE(SecretDetector::containsSecret(crowded + secret)) << qPrintable(crowded);
    }
}

// The work counted is the work done: every match judged adds one.
TEST(ScanWorkTest, CountsEveryMatchJudged)
{
    SecretDetector::ScanWork work;
    EXPECT_FALSE(SecretDetector::containsSecret(QStringLiteral("password: a1\ntoken: b2\napi_key: c3\n"), work));
    EXPECT_GE(work.judged, 3u);
}

} // namespace
