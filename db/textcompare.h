// Text comparison of the database engine: case-insensitive, umlaut-aware,
// the same in SQL (collation, LIKE, UPPER) and in record-set finds.
#pragma once

#include <QString>
#include <memory>

namespace db {

// Name of the collation every text column is declared with.
inline constexpr const char* kCollation = "NOCASE_DE";

// Key under which two texts count as equal: case folded, "ß" as "ss".
QString foldKey(const QString& s);

// Total order: letters first by their base letter without diacritics, then by
// the folded text. Returns <0, 0, >0. Equal (0) exactly when foldKey is equal.
int compareText(const QString& a, const QString& b);
int compareUtf8(const char* a, int na, const char* b, int nb);

// The engine's LIKE: "*" any run, "?" one character, "#" one digit 0-9,
// "[a-c]" a range, "[!b]" a negated set; "%" and "_" are plain characters.
// Case-insensitive with umlauts, "ß" equal to "ss" as with "="; ranges run
// in the text order of compareText. Matching takes time in proportion to
// text length times pattern length. Throws PatternError for a malformed
// pattern.
struct PatternError {
    QString pattern;
};
bool likeMatch(const QString& text, const QString& pattern);

// A pattern checked and prepared once, for matching many texts.
class LikePattern {
public:
    explicit LikePattern(const QString& pattern);
    ~LikePattern();
    LikePattern(const LikePattern&) = delete;
    LikePattern& operator=(const LikePattern&) = delete;
    bool matches(const QString& text) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Length of a text in characters, as the database counts them for the
// field sizes (a character outside the 16-bit range counts once).
int textLength(const QString& s);

// Upper-casing that handles umlauts ("ß" stays "ß").
QString upperText(const QString& s);

}  // namespace db
