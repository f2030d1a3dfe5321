// Secret scan figures: how long a copy is held up deciding whether it holds a
// key. The texts contain no secret, so every scan reads them to the end.
// Sizes count characters; the texts are ASCII, so 1 MB is 1 MB of UTF-8.
#include "app/SecretDetector.h"

#include <QRandomGenerator>
#include <QString>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

using namespace tamo;

namespace {

constexpr qsizetype smallText = 10 * 1024;
constexpr qsizetype largeText = 1024 * 1024;
constexpr qsizetype hugeText = 50 * 1024 * 1024;

std::map<std::string, double> figures; // benchmark name → seconds

QString randomChars(QRandomGenerator &random, QLatin1String alphabet, int count)
{
    QString chars(count, Qt::Uninitialized);
    for (QChar &c : chars)
        c = QLatin1Char(alphabet[random.bounded(int(alphabet.size()))]);
    return chars;
}

// What people copy: prose, code, URLs with queries, hashes, UUIDs and lines of
// a base64 image, full of the letters the scan stops at.
QString ordinaryText(qsizetype length)
{
    static const char *const words[] = {"secret", "access", "every", "graph", "house", "rabbit", "skill", "ask",
                                        "token", "key", "xenon", "eyes", "Amsterdam", "all", "gh", "risk"};
    const QLatin1String hex("0123456789abcdef");
    const QLatin1String base64("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    QRandomGenerator random(42);
    QString text;
    text.reserve(length + 200);
    while (text.size() < length) {
        switch (random.bounded(6)) {
        case 0:
            for (int i = 0; i < 12; ++i)
                text += QLatin1String(words[random.bounded(16)]) + QLatin1Char(' ');
            text += QStringLiteral("-- see the access notes.\n");
            break;
        case 1:
            text += QStringLiteral("    if (task_live_updates && disk_test_results.size() > 3) "
                                   "{ return fetch(url, {headers: h}); }\n");
            break;
        case 2:
            text += QStringLiteral("https://www.example.com/search?q=secret+keys&session=%1&utm_source=news&sk-ref=2\n")
                        .arg(randomChars(random, hex, 32));
            break;
        case 3:
            text += QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char(' ')
                + randomChars(random, hex, 40) + QLatin1Char('\n');
            break;
        default:
            text += randomChars(random, base64, 76) + QLatin1Char('\n');
            break;
        }
    }
    text.truncate(length);
    return text;
}

void BM_OrdinaryText(benchmark::State &state)
{
    const QString text = ordinaryText(state.range(0));
    for (auto _ : state) {
        if (SecretDetector::containsSecret(text))
            state.SkipWithError("ordinary text taken for a secret");
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OrdinaryText)->Arg(smallText)->Arg(largeText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrdinaryText)->Arg(hugeText)->Iterations(3)->Unit(benchmark::kMillisecond);

// Near misses packed together: every token starts with a prefix, so each is
// read and rejected. Shows the scan stays linear on unfriendly input.
void BM_NearMisses(benchmark::State &state)
{
    const QString line = QStringLiteral("ghp_short sk-proj-abc AKIA123 xoxb-1-2 eyJhbGciOiJIUzI1NiJ9.eyJ0.x "
                                        "-----BEGIN RSA PRIVATE KEY-----\n... aws_secret_access_key=? ");
    QString text;
    while (text.size() < state.range(0))
        text += line;
    for (auto _ : state) {
        if (SecretDetector::containsSecret(text))
            state.SkipWithError("near miss taken for a secret");
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_NearMisses)->Arg(largeText)->Unit(benchmark::kMicrosecond);

// Collects the times so the summary can set them against their targets.
class FigureReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            figures[run.benchmark_name()] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
};

void printFigure(const char *what, const std::string &name, const char *target)
{
    const auto figure = figures.find(name);
    if (figure != figures.end())
        std::printf("  %s: %.3f ms (%s)\n", what, figure->second * 1e3, target);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nFigures against their targets\n");
    printFigure("10 KB of ordinary text", "BM_OrdinaryText/10240", "target < 0.2 ms");
    printFigure("1 MB of ordinary text", "BM_OrdinaryText/1048576", "target < 20 ms");
    printFigure("1 MB of near misses", "BM_NearMisses/1048576", "target < 20 ms");
    printFigure("50 MB of ordinary text, read to the end", "BM_OrdinaryText/52428800/iterations:3", "no target");
    return 0;
}
