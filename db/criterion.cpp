/*
 * Parses a criterion text into a tree of Criterion::Node and evaluates that tree against one
 * record with three-valued logic. The recursive-descent Parser gives OR the lowest precedence,
 * then AND, then NOT, then comparisons and parentheses. Each comparison takes exactly one "?",
 * numbered in the order it appears. Each field gets a slot that all of its uses share, whatever
 * their case. matches checks the value count and then walks the tree, fetching field values
 * through the caller's getter by slot. requiredEquality finds an equality that must hold, for an
 * index lookup.
 */
#include "db/criterion.h"

#include "db/database.h"
#include "db/textcompare.h"

namespace db {

namespace {

enum class Tri { False, True, Unknown };

Tri triNot(Tri t)
{
    // Unknown stays Unknown under NOT, so NOT never turns a comparison with a null into a match.
    return t == Tri::Unknown ? Tri::Unknown : (t == Tri::True ? Tri::False : Tri::True);
}

class Parser {
public:
    // Keeps only a reference to the text, so the text must outlive the parser; in Criterion::parse
    // both live within one call.
    explicit Parser(const QString& t) : s(t) {}

    std::unique_ptr<Criterion::Node> parseAll(int& params, QStringList& fields)
    {
        auto n = parseOr();
        skipWs();
        // Anything left after the whole expression, such as a trailing literal, makes the entire
        // text a syntax error.
        if (pos != s.size()) fail();
        params = paramCount;
        fields = fieldNames;
        return n;
    }

private:
    const QString& s;
    int pos = 0;
    int paramCount = 0;
    QStringList fieldNames;

    int slotOf(const QString& name)
    {
        for (int i = 0; i < fieldNames.size(); ++i)
            if (fieldNames[i].compare(name, Qt::CaseInsensitive) == 0) return i;
        fieldNames << name;
        return int(fieldNames.size()) - 1;
    }

    [[noreturn]] void fail() const { raise(errSyntaxInCriterion, s); }

    void skipWs()
    {
        while (pos < s.size() && s[pos].isSpace()) ++pos;
    }

    bool keyword(const char* kw)
    {
        skipWs();
        const QString k = QLatin1String(kw);
        if (s.mid(pos, k.size()).compare(k, Qt::CaseInsensitive) != 0) return false;
        const int after = pos + k.size();
        // A keyword must end at a non-word character: in "NOTE IS NULL" the NOT check fails on the
        // "E", and NOTE is read as the field name.
        if (after < s.size() && (s[after].isLetterOrNumber() || s[after] == QLatin1Char('_'))) return false;
        pos = after;
        return true;
    }

    bool symbol(const char* sym)
    {
        skipWs();
        const QString k = QLatin1String(sym);
        // Symbols compare exactly; parsePrimary tries "<>" and "<=" before "<", so "<=" is not
        // read as "<" followed by a stray "=".
        if (s.mid(pos, k.size()) != k) return false;
        pos += k.size();
        return true;
    }

    std::unique_ptr<Criterion::Node> make(Criterion::Op op)
    {
        auto n = std::make_unique<Criterion::Node>();
        n->op = op;
        return n;
    }

    std::unique_ptr<Criterion::Node> parseOr()
    {
        auto left = parseAnd();
        // Left-associative: "a OR b OR c" becomes Or(Or(a, b), c).
        while (keyword("OR")) {
            auto n = make(Criterion::Op::Or);
            n->left = std::move(left);
            n->right = parseAnd();
            left = std::move(n);
        }
        return left;
    }

    std::unique_ptr<Criterion::Node> parseAnd()
    {
        auto left = parseNot();
        while (keyword("AND")) {
            auto n = make(Criterion::Op::And);
            n->left = std::move(left);
            n->right = parseNot();
            left = std::move(n);
        }
        return left;
    }

    std::unique_ptr<Criterion::Node> parseNot()
    {
        if (keyword("NOT")) {
            auto n = make(Criterion::Op::Not);
            // NOT binds tighter than AND: "NOT a AND b" becomes And(Not(a), b), and "NOT NOT a"
            // nests.
            n->left = parseNot();
            return n;
        }
        return parsePrimary();
    }

    QString fieldName()
    {
        skipWs();
        if (pos < s.size() && s[pos] == QLatin1Char('[')) {
            const int end = s.indexOf(QLatin1Char(']'), pos + 1);
            // An unclosed bracket or an empty "[]" is refused.
            if (end < 0 || end == pos + 1) fail();
            const QString name = s.mid(pos + 1, end - pos - 1);
            pos = end + 1;
            return name;
        }
        const int start = pos;
        while (pos < s.size() && (s[pos].isLetterOrNumber() || s[pos] == QLatin1Char('_'))) ++pos;
        // A bare name needs at least one letter, digit or underscore and must not begin with a
        // digit, so a number literal such as "5" fails here.
        if (pos == start || s[start].isDigit()) fail();
        return s.mid(start, pos - start);
    }

    void placeholder(Criterion::Node& n)
    {
        if (!symbol("?")) fail();
        // Placeholders are numbered from 0 in parse order: in "A = ? AND B = ?", A takes value 0
        // and B takes value 1.
        n.param = paramCount++;
    }

    std::unique_ptr<Criterion::Node> parsePrimary()
    {
        if (symbol("(")) {
            auto n = parseOr();
            if (!symbol(")")) fail();
            return n;
        }
        const QString field = fieldName();
        // IS NULL and IS NOT NULL take no placeholder, so they add nothing to the value count.
        if (keyword("IS")) {
            const bool neg = keyword("NOT");
            if (!keyword("NULL")) fail();
            auto n = make(neg ? Criterion::Op::IsNotNull : Criterion::Op::IsNull);
            n->field = field;
            n->fieldSlot = slotOf(field);
            return n;
        }
        Criterion::Op op;
        // After a field, NOT must be followed by LIKE; "A NOT = ?" is a syntax error.
        if (keyword("NOT")) {
            if (!keyword("LIKE")) fail();
            op = Criterion::Op::NotLike;
        } else if (keyword("LIKE")) {
            op = Criterion::Op::Like;
        } else if (symbol("<>") || symbol("!=")) {
            op = Criterion::Op::Ne;
        } else if (symbol("<=")) {
            op = Criterion::Op::Le;
        } else if (symbol(">=")) {
            op = Criterion::Op::Ge;
        } else if (symbol("=")) {
            op = Criterion::Op::Eq;
        } else if (symbol("<")) {
            op = Criterion::Op::Lt;
        } else if (symbol(">")) {
            op = Criterion::Op::Gt;
        } else {
            fail();
        }
        auto n = make(op);
        n->field = field;
        n->fieldSlot = slotOf(field);
        // The right side can only be a placeholder; a quoted text or a number there fails inside
        // placeholder.
        placeholder(*n);
        return n;
    }
};

Tri evaluate(const Criterion::Node* n, const Criterion::FieldGetter& field, const QVariantList& values)
{
    using Op = Criterion::Op;
    switch (n->op) {
    case Op::And: {
        const Tri l = evaluate(n->left.get(), field, values);
        // A False left side decides the result without evaluating the right side; Unknown AND
        // False is still False.
        if (l == Tri::False) return Tri::False;
        const Tri r = evaluate(n->right.get(), field, values);
        if (r == Tri::False) return Tri::False;
        return (l == Tri::True && r == Tri::True) ? Tri::True : Tri::Unknown;
    }
    case Op::Or: {
        const Tri l = evaluate(n->left.get(), field, values);
        if (l == Tri::True) return Tri::True;
        const Tri r = evaluate(n->right.get(), field, values);
        if (r == Tri::True) return Tri::True;
        // A True side decides the result; Unknown OR False stays Unknown.
        return (l == Tri::False && r == Tri::False) ? Tri::False : Tri::Unknown;
    }
    case Op::Not: return triNot(evaluate(n->left.get(), field, values));
    // Null tests are two-valued and never give Unknown.
    case Op::IsNull: return isNull(field(n->fieldSlot)) ? Tri::True : Tri::False;
    case Op::IsNotNull: return isNull(field(n->fieldSlot)) ? Tri::False : Tri::True;
    default: break;
    }
    const QVariant& a = field(n->fieldSlot);
    const QVariant& b = values.at(n->param);
    // A comparison with a null on either side is Unknown, so neither "A = ?" nor "A <> ?" matches
    // a record whose A is null.
    if (isNull(a) || isNull(b)) return Tri::Unknown;
    if (n->op == Op::Like || n->op == Op::NotLike) {
        bool m;
        try {
            m = likeMatch(a.toString(), b.toString());
        } catch (const PatternError& e) {
            // A bad pattern reaches the caller as a DbError that names the pattern, like the other
            // failures of a criterion.
            throw DbError(errSyntaxInExpression, QStringLiteral("Ungültiges Muster '%1' in Abfrageausdruck.").arg(e.pattern));
        }
        // The test m == (op == Like) inverts the match for NOT LIKE: a matching text gives True
        // for LIKE and False for NOT LIKE.
        return (m == (n->op == Op::Like)) ? Tri::True : Tri::False;
    }
    const int c = compareValues(a, b);
    bool r = false;
    switch (n->op) {
    case Op::Eq: r = c == 0; break;
    case Op::Ne: r = c != 0; break;
    case Op::Lt: r = c < 0; break;
    case Op::Gt: r = c > 0; break;
    case Op::Le: r = c <= 0; break;
    case Op::Ge: r = c >= 0; break;
    default: break;
    }
    return r ? Tri::True : Tri::False;
}

const Criterion::Node* findEquality(const Criterion::Node* n)
{
    if (!n) return nullptr;
    // An equality counts only at the root or beneath AND nodes; one under OR or NOT need not hold,
    // so it yields nullptr.
    if (n->op == Criterion::Op::Eq) return n;
    if (n->op == Criterion::Op::And) {
        if (auto l = findEquality(n->left.get())) return l;
        return findEquality(n->right.get());
    }
    return nullptr;
}

}  // namespace

bool isNumberType(const QVariant& v, bool withBool)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    case QMetaType::Bool: return withBool;
    default: return false;
    }
}

int compareValues(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return compareText(*static_cast<const QString*>(a.constData()), *static_cast<const QString*>(b.constData()));
    // Numbers compare as doubles, so 2 and 2.0 are equal; a truth value counts as a number, with
    // true read as 1.
    if (isNumberType(a) && isNumberType(b)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Mixed or other types compare through their text form: the number 10 and the text "10" both
    // compare as "10".
    return compareText(a.toString(), b.toString());
}

std::shared_ptr<const Criterion> Criterion::parse(const QString& text)
{
    auto c = std::make_shared<Criterion>();
    Parser p(text);
    // parseAll fills params_ and fields_ before the criterion is returned; on a syntax error it
    // throws, and nothing is returned.
    c->root_ = p.parseAll(c->params_, c->fields_);
    c->text_ = text;
    return c;
}

bool Criterion::matches(const Criterion::FieldGetter& field, const QVariantList& values) const
{
    // The value count must equal the placeholder count exactly, so values.at(param) in evaluate
    // stays in range.
    if (values.size() != params_)
        throw DbError(errSyntaxInCriterion,
                      QStringLiteral("Zu wenig oder zu viele Werte für '%1': %2 erwartet.").arg(text_, QString::number(params_)));
    // Only True matches; Unknown counts as no match.
    return evaluate(root_.get(), field, values) == Tri::True;
}

const Criterion::Node* Criterion::requiredEquality() const
{
    return findEquality(root_.get());
}

}  // namespace db
