// Secret scan figures: how long a copy is held up deciding whether it holds a
// key, and how well it tells keys from look-alikes on a labelled corpus.
// The timed texts contain no secret, so every scan reads them to the end.
// Sizes count characters; the texts are ASCII, so 1 MB is 1 MB of UTF-8.
#include "SecretCorpus.h"
#include "SecretOrdinaryText.h"

#include "secrets/SecretDetector.h"

#include <QRandomGenerator>
#include <QString>

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <set>

using namespace tamo;
using bench::ordinaryText;
using bench::randomChars;

namespace {

constexpr qsizetype smallText = 10 * 1024;
constexpr qsizetype largeText = 1024 * 1024;
constexpr qsizetype copiedText = 16 * 1024 * 1024;
constexpr qsizetype hugeText = 50 * 1024 * 1024;

std::map<std::string, double> figures; // benchmark name → seconds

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
BENCHMARK(BM_OrdinaryText)->Arg(copiedText)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrdinaryText)->Arg(hugeText)->Iterations(3)->Unit(benchmark::kMillisecond);

// Near misses packed together: every token starts with a prefix, so each is
// read and rejected. Shows the scan stays linear on unfriendly input.
void BM_NearMisses(benchmark::State &state)
{
    const QString line = QStringLiteral("ghp_short sk-proj-abc AKIA123 xoxb-1-2 eyJhbGciOiJIUzI1NiJ9.eyJ0.x "
                                        "-----BEGIN RSA PRIVATE KEY-----\n... aws_secret_access_key=? "
                                        "api_abcdefghijklmnopqrstuvwxyzabcdef password: ${PW} key=value "
                                        "https://u:@h/x?code=short -p 8080:80 LS0tLS1CRUdJTiBDRVJU data:\n "
                                        "machine h login u password ${P} token-abcde:xyz value: 3\n");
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

// Keys of a generic shape under a key's name, with no provider named: each
// sends the scan up the lines above for a section that names one. The
// look-back is bounded, so this stays linear too.
void BM_KeysWithNoProvider(benchmark::State &state)
{
    QRandomGenerator random(7);
    QString text = QStringLiteral("settings:\n");
    while (text.size() < state.range(0))
        text += QStringLiteral("  app_key: ") + randomChars(random, QLatin1String("0123456789abcdef"), 32) + u'\n';
    for (auto _ : state) {
        if (SecretDetector::containsSecret(text))
            state.SkipWithError("a key with no provider taken for a secret");
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_KeysWithNoProvider)->Arg(largeText)->Unit(benchmark::kMicrosecond);

struct Score
{
    int secrets = 0;
    int found = 0;
    int ordinary = 0;
    int falseAlarms = 0;
};

// Recall over the credentials and the share of look-alikes taken for one,
// with every miss and false alarm named by its kind, and recall by family
// where the corpus gives families.
void reportCorpus(const char *title, const QList<bench::SecretSample> &corpus)
{
    Score total;
    std::map<QString, Score> byFamily;
    std::set<QString> kinds;
    QString lookAlikes;
    std::map<QString, int> mistakes;
    std::map<QString, Score> byLookAlike;
    std::printf("\n%s\n", title);
    for (const bench::SecretSample &sample : corpus) {
        const bool flagged = SecretDetector::containsSecret(sample.text);
        Score &family = byFamily[sample.family];
        for (Score *score : {&total, &family}) {
            (sample.secret ? score->secrets : score->ordinary) += 1;
            score->found += sample.secret && flagged;
            score->falseAlarms += !sample.secret && flagged;
        }
        if (!sample.secret) {
            byLookAlike[sample.kind].ordinary += 1;
            byLookAlike[sample.kind].falseAlarms += flagged;
        }
        if (sample.secret)
            kinds.insert(sample.kind);
        else
            lookAlikes += sample.text + QLatin1Char('\n');
        if (sample.secret == flagged)
            continue;
        const QString what = (sample.secret ? QStringLiteral("missed ") : QStringLiteral("false alarm ")) + sample.kind;
        if (++mistakes[what] == 1)
            std::printf("  e.g. %s: %s\n", qPrintable(what), qPrintable(sample.text.left(160)));
    }

    // The look-alikes as one copy: the scan stops at every near miss.
    qint64 bestNs = std::numeric_limits<qint64>::max();
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (SecretDetector::containsSecret(lookAlikes))
            std::printf("  the look-alikes together were taken for a secret\n");
        bestNs = std::min(bestNs, timer.nsecsElapsed());
    }
    const double megabytes = double(lookAlikes.size()) / (1024 * 1024);

    std::printf("  %d credentials of %zu kinds, %d look-alikes\n", total.secrets, kinds.size(), total.ordinary);
    std::printf("  recall: %.2f %% (%d found)\n", 100.0 * total.found / total.secrets, total.found);
    for (const auto &[family, score] : byFamily) {
        if (!family.isEmpty())
            std::printf("    %-26s %6.2f %% (%d of %d)\n", qPrintable(family), 100.0 * score.found / score.secrets,
                        score.found, score.secrets);
    }
    std::printf("  false positives: %.3f %% (%d; target at most 0.1 %%)\n", 100.0 * total.falseAlarms / total.ordinary,
                total.falseAlarms);
    for (const auto &[kind, score] : byLookAlike)
        std::printf("    %-34s %6.2f %% (%d of %d)\n", qPrintable(kind), 100.0 * score.falseAlarms / score.ordinary,
                    score.falseAlarms, score.ordinary);
    for (const auto &[what, count] : mistakes)
        std::printf("  %s: %d\n", qPrintable(what), count);
    std::printf("  look-alikes scanned: %.2f MB in %.2f ms, %.2f ms per MB, %.0f MB/s (target < 10 ms per MB)\n",
                megabytes, bestNs / 1e6, bestNs / 1e6 / megabytes, megabytes / (bestNs / 1e9));
}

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
    printFigure("1 MB of ordinary text", "BM_OrdinaryText/1048576", "target < 10 ms");
    printFigure("1 MB of near misses", "BM_NearMisses/1048576", "target < 50 ms");
    printFigure("16 MB of ordinary text, as one copy", "BM_OrdinaryText/16777216/iterations:5", "target: no slower than before");
    printFigure("1 MB of keys with no provider named", "BM_KeysWithNoProvider/1048576", "target < 20 ms");
    printFigure("50 MB of ordinary text, read to the end", "BM_OrdinaryText/52428800/iterations:3", "no target");
    reportCorpus("Labelled corpus", bench::secretCorpus(40, 1));
    reportCorpus("Held-out corpus, recall by family", bench::heldOutSecretCorpus(20, 400, 7));
    reportCorpus("Fresh corpus from other documents, recall by family", bench::freshSecretCorpus(100, 11));
    reportCorpus("Unseen corpus, written after the rules, recall by family", bench::unseenSecretCorpus(100, 13));
    reportCorpus("Structure corpus, credentials in configuration syntaxes, recall by family",
                 bench::structureSecretCorpus(100, 17));
    reportCorpus("Family corpus, credentials in the forms that carry them, recall by family",
                 bench::familySecretCorpus(100, 19));
    return 0;
}
