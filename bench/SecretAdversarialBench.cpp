// How long the secret scan takes on text shaped to make it slow, beside
// ordinary text in the same run: every keyword of the rule table repeated
// (glued, after '=' and after ': '), long runs of one class of characters,
// separator lines, nested references, many short lines; and many small
// copies scanned one call each against the same text joined. Each input is
// timed at 1 MB and at 16 MB, in ms per MB; one over five times ordinary
// text is marked, as is one growing faster than its length.
//
//   tamo_secret_adversarial_bench [substring of the inputs to run]
#include "SecretOrdinaryText.h"

#include "secrets/SecretDetector.h"
#include "secrets/SecretRules.h"
#include "secrets/SecretStructures.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QString>

#include <re2/filtered_re2.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

using namespace tamo;

namespace {

constexpr qsizetype megabyte = 1024 * 1024;
constexpr qsizetype sizes[] = {megabyte, 16 * megabyte};
constexpr double maxTimesOrdinary = 5;
// Twice the time per MB at 16 MB as at 1 MB is growth, not noise.
constexpr double maxGrowth = 2;

struct Input
{
    std::string name;
    std::function<QString(qsizetype)> make;
};

// `unit` again and again, cut at `length`.
QString repeated(const QString &unit, qsizetype length)
{
    QString text;
    text.reserve(length + unit.size());
    while (text.size() < length)
        text += unit;
    text.truncate(length);
    return text;
}

Input repeatedInput(const std::string &name, const QString &unit)
{
    return {name, [unit](qsizetype length) { return repeated(unit, length); }};
}

Input randomRun(const std::string &name, QLatin1String alphabet, QLatin1String lineEnd)
{
    return {name, [alphabet, lineEnd](qsizetype length) {
                QRandomGenerator random(5);
                QString text = bench::randomChars(random, alphabet, int(length - lineEnd.size()));
                return text + lineEnd;
            }};
}

// A pattern's literals as it spells them, where it does (-----BEGIN , ghp_),
// else as RE2's prefilter gives them, in lower case.
std::vector<std::string> literalsOf(std::string_view pattern)
{
    re2::RE2::Options options;
    options.set_encoding(re2::RE2::Options::EncodingLatin1);
    options.set_log_errors(false);
    re2::FilteredRE2 filter(2);
    int index = 0;
    filter.Add(pattern, options, &index);
    std::vector<std::string> atoms;
    filter.Compile(&atoms);
    std::string unescaped;
    for (size_t at = 0; at < pattern.size(); ++at)
        unescaped += pattern[at] == '\\' && at + 1 < pattern.size() ? pattern[++at] : pattern[at];
    std::string lower = unescaped;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (std::string &atom : atoms) {
        const size_t found = lower.find(atom);
        if (found != std::string::npos)
            atom = unescaped.substr(found, atom.size());
    }
    return atoms;
}

// Every literal of the rule table and the structures, and the keywords rows ask for near a token.
std::set<std::string> tableLiterals()
{
    std::set<std::string> literals;
    for (const secretrules::SecretRule &rule : secretrules::rules()) {
        if (rule.where != secretrules::Where::anywhere)
            continue;
        for (std::string &literal : literalsOf(rule.pattern))
            literals.insert(std::move(literal));
        std::string_view keywords = rule.keywords;
        while (!keywords.empty()) {
            const size_t space = std::min(keywords.find(' '), keywords.size());
            literals.emplace(keywords.substr(0, space));
            keywords.remove_prefix(std::min(space + 1, keywords.size()));
        }
    }
    for (const secretstructures::Structure &structure : secretstructures::structures()) {
        for (std::string &literal : literalsOf(structure.pattern))
            literals.insert(std::move(literal));
    }
    literals.erase("");
    return literals;
}

std::vector<Input> inputs()
{
    const QLatin1String base62("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QLatin1String base64("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    std::vector<Input> all = {
        {"ordinary text", bench::ordinaryText},
        randomRun("one alphanumeric run", base62, QLatin1String("\n")),
        randomRun("one line of base64", base64, QLatin1String("==\n")),
        randomRun("one run of letters, digits, - and _", QLatin1String("abcXYZ019-_"), QLatin1String("\n")),
        repeatedInput("one letter repeated", QStringLiteral("a")),
        repeatedInput("token=token=...", QStringLiteral("token=")),
        repeatedInput("bare KEY= lines", QStringLiteral("KEY=\n")),
        repeatedInput("bare API_TOKEN= lines", QStringLiteral("API_TOKEN=\n")),
        repeatedInput("password= with a value, repeated", QStringLiteral("password=hunter2x ")),
        repeatedInput("Authorization: Bearer  repeated", QStringLiteral("Authorization: Bearer ")),
        repeatedInput("://user: repeated", QStringLiteral("://user:")),
        repeatedInput("://user:pass@ repeated", QStringLiteral("://user:pass@")),
        repeatedInput("-----BEGIN PRIVATE KEY----- repeated", QStringLiteral("-----BEGIN PRIVATE KEY-----\n")),
        repeatedInput("line of ====", QStringLiteral("=")),
        repeatedInput("line of ----", QStringLiteral("-")),
        repeatedInput("line of ____", QStringLiteral("_")),
        repeatedInput("line of ....", QStringLiteral(".")),
        repeatedInput("line of ::::", QStringLiteral(":")),
        repeatedInput("run of \"", QStringLiteral("\"")),
        repeatedInput("run of '", QStringLiteral("'")),
        repeatedInput("run of {", QStringLiteral("{")),
        repeatedInput("run of }", QStringLiteral("}")),
        repeatedInput("run of $", QStringLiteral("$")),
        repeatedInput("nested ${{{", QStringLiteral("${{")),
        repeatedInput("many short lines", QStringLiteral("a\n")),
        repeatedInput("many empty lines", QStringLiteral("\n")),
        repeatedInput("x-y-z_ tokens", QStringLiteral("ab-cd_Ef-")),
        repeatedInput("key: lines in a YAML section", QStringLiteral("  app_key: 0123456789abcdef\n")),
    };
    for (const std::string &literal : tableLiterals()) {
        const QString unit = QString::fromLatin1(literal);
        all.push_back(repeatedInput("'" + literal + "' glued", unit));
        all.push_back(repeatedInput("'" + literal + "=' repeated", unit + u'='));
        all.push_back(repeatedInput("'" + literal + ": ' repeated", unit + QStringLiteral(": ")));
    }
    return all;
}

// The best of a few scans, in ms per MB.
double msPerMegabyte(const QString &text, int runs)
{
    qint64 best = std::numeric_limits<qint64>::max();
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        SecretDetector::containsSecret(text);
        best = std::min(best, timer.nsecsElapsed());
    }
    return best / 1e6 / (double(text.size()) / megabyte);
}

int runsFor(qsizetype size)
{
    return size > megabyte ? 2 : 5;
}

// 10,000 copies of 100 characters, one scan each, against the same text as one copy.
void reportSmallTexts()
{
    constexpr int count = 10000;
    constexpr qsizetype length = 100;
    const QString joined = bench::ordinaryText(count * length);
    qint64 oneEach = std::numeric_limits<qint64>::max();
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int piece = 0; piece < count; ++piece)
            SecretDetector::containsSecret(QStringView(joined).sliced(piece * length, length));
        oneEach = std::min(oneEach, timer.nsecsElapsed());
    }
    const double megabytes = double(joined.size()) / megabyte;
    const double together = msPerMegabyte(joined, 5);
    const double apart = oneEach / 1e6 / megabytes;
    std::printf("\n%d texts of %lld characters: %.1f ms per MB one call each (%.2f us a call), "
                "%.1f ms per MB joined: %.1f times%s\n",
                count, static_cast<long long>(length), apart, oneEach / 1e3 / count, together, apart / together,
                apart > maxTimesOrdinary * together ? "  OVER" : "");
}

} // namespace

int main(int argc, char **argv)
{
    const std::string only = argc > 1 ? argv[1] : "";
    std::vector<Input> all = inputs();
    std::printf("%-52s %12s %12s\n", "input", "1 MB", "16 MB");
    double ordinary[std::size(sizes)] = {};
    for (size_t size = 0; size < std::size(sizes); ++size)
        ordinary[size] = msPerMegabyte(all.front().make(sizes[size]), runsFor(sizes[size]));
    std::printf("%-52s %9.1f ms %9.1f ms  (bound: %.0f times)\n", all.front().name.c_str(), ordinary[0], ordinary[1],
                maxTimesOrdinary);
    int over = 0;
    for (const Input &input : all) {
        if (&input == &all.front() || input.name.find(only) == std::string::npos)
            continue;
        double perMegabyte[std::size(sizes)] = {};
        bool slow = false;
        for (size_t size = 0; size < std::size(sizes); ++size) {
            perMegabyte[size] = msPerMegabyte(input.make(sizes[size]), runsFor(sizes[size]));
            slow = slow || perMegabyte[size] > maxTimesOrdinary * ordinary[size];
        }
        const bool grows = perMegabyte[1] > maxGrowth * perMegabyte[0] && perMegabyte[1] > 2 * ordinary[1];
        over += slow || grows;
        std::printf("%-52s %9.1f ms %9.1f ms%s%s\n", input.name.c_str(), perMegabyte[0], perMegabyte[1],
                    slow ? "  OVER" : "", grows ? "  GROWS" : "");
        std::fflush(stdout);
    }
    reportSmallTexts();
    std::printf("\n%d inputs over the bound or growing faster than their length\n", over);
    return 0;
}
