#include "core/commandmatch.h"

#include <QVarLengthArray>

#include <algorithm>
#include <limits>

namespace
{
constexpr int kNone = std::numeric_limits<int>::min() / 2;
constexpr int kLetter = 1;
constexpr int kWordStart = 10;
constexpr int kRun = 5;
constexpr int kMaxLeadingCost = 3;

// A word starts after anything that is not a letter or digit, at a capital after a small letter
// ("FavIcon") and at a digit after a letter.
bool startsWord(const QString &s, qsizetype i)
{
    const QChar c = s.at(i);
    if (!c.isLetterOrNumber()) {
        return false;
    }
    if (i == 0) {
        return true;
    }
    const QChar before = s.at(i - 1);
    return !before.isLetterOrNumber() || (c.isUpper() && before.isLower()) || (c.isDigit() && before.isLetter());
}
}

// Dynamic programming over (filter letter, label position): best[i] is the best score of the
// letters so far with the last one at i. A letter follows the previous one either directly (a run)
// or after a gap that costs one per letter skipped; the best gap start is carried along, so each
// label costs filter length times label length.
int matchScore(const QString &label, const QString &filter)
{
    QVarLengthArray<QChar, 32> letters;
    QVarLengthArray<bool, 32> mustStartWord;
    bool afterBlank = false;
    for (const QChar c : filter) {
        if (c.isSpace()) {
            afterBlank = !letters.isEmpty();
            continue;
        }
        letters.append(c.toCaseFolded());
        mustStartWord.append(afterBlank && c.isLetterOrNumber());
        afterBlank = false;
    }
    const qsizetype m = letters.size();
    const qsizetype n = label.size();
    if (m == 0) {
        return 0;
    }
    if (m > n) {
        return -1;
    }
    QVarLengthArray<QChar, 64> folded(n);
    QVarLengthArray<bool, 64> wordStart(n);
    for (qsizetype i = 0; i < n; ++i) {
        folded[i] = label.at(i).toCaseFolded();
        wordStart[i] = startsWord(label, i);
    }
    QVarLengthArray<int, 64> best(n, kNone);
    QVarLengthArray<int, 64> next(n, kNone);
    for (qsizetype j = 0; j < m; ++j) {
        int gapFrom = kNone; // max over k <= i - 2 of best[k] + k
        for (qsizetype i = 0; i < n; ++i) {
            if (j > 0 && i >= 2 && best[i - 2] != kNone) {
                gapFrom = std::max(gapFrom, best[i - 2] + static_cast<int>(i - 2));
            }
            next[i] = kNone;
            if (folded[i] != letters[j] || (mustStartWord[j] && !wordStart[i])) {
                continue;
            }
            const int gain = kLetter + (wordStart[i] ? kWordStart : 0);
            if (j == 0) {
                next[i] = gain - static_cast<int>(std::min<qsizetype>(i, kMaxLeadingCost));
                continue;
            }
            int from = kNone;
            if (i >= 1 && best[i - 1] != kNone) {
                from = best[i - 1] + kRun;
            }
            if (gapFrom != kNone) {
                from = std::max(from, gapFrom - static_cast<int>(i - 1));
            }
            if (from != kNone) {
                next[i] = from + gain;
            }
        }
        std::swap(best, next);
    }
    const int score = *std::max_element(best.cbegin(), best.cend());
    return score == kNone ? -1 : std::max(score, 0);
}

QList<int> rankCommands(const QStringList &labels, const QString &filter, const QList<int> &recent)
{
    QList<int> order;
    if (filter.trimmed().isEmpty()) {
        for (const int r : recent) {
            if (r >= 0 && r < labels.size() && !order.contains(r)) {
                order.append(r);
            }
        }
        for (int i = 0; i < labels.size(); ++i) {
            if (!recent.contains(i)) {
                order.append(i);
            }
        }
        return order;
    }
    QList<std::pair<int, int>> scored; // (score, index)
    for (int i = 0; i < labels.size(); ++i) {
        const int score = matchScore(labels.at(i), filter);
        if (score >= 0) {
            scored.append({ score, i });
        }
    }
    std::stable_sort(scored.begin(), scored.end(), [&labels](const auto &a, const auto &b) {
        if (a.first != b.first) {
            return a.first > b.first;
        }
        return labels.at(a.second).size() < labels.at(b.second).size();
    });
    for (const auto &s : scored) {
        order.append(s.second);
    }
    return order;
}
