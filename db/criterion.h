// Search criteria of the record sets' find operations. A criterion names
// fields and takes every value as a placeholder "?", bound in order:
//   "[FileAbove] = ? AND [FileTyp] = ?"
//   "Name LIKE ?", "IdentNr IS NULL", "NOT (Jahr = ? OR Woche <> ?)"
// A literal value in the text is refused, so no value is ever spliced in.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace db {

class Criterion {
public:
    enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like, NotLike, IsNull, IsNotNull, And, Or, Not };

    struct Node {
        Op op;
        QString field;        // comparisons
        int fieldSlot = -1;   // index into fields()
        int param = -1;       // index into the values
        std::unique_ptr<Node> left, right;
    };

    // Parses; throws DbError 3077 on a malformed text.
    static std::shared_ptr<const Criterion> parse(const QString& text);

    int parameterCount() const { return params_; }
    // The distinct field names, in order of first use.
    const QStringList& fields() const { return fields_; }
    const Node* root() const { return root_.get(); }
    const QString& text() const { return text_; }

    // Evaluates with three-valued logic; the getter gives the value of the
    // field numbered by its place in fields().
    using FieldGetter = std::function<const QVariant&(int fieldSlot)>;
    bool matches(const FieldGetter& field, const QVariantList& values) const;

    // The first equality "field = ?" that must hold for the whole criterion
    // (reachable through AND only), for an index lookup; nullptr if none.
    const Node* requiredEquality() const;

private:
    std::unique_ptr<Node> root_;
    int params_ = 0;
    QString text_;
    QStringList fields_;
};

// True for a value of a number type (a truth value counts when asked for).
bool isNumberType(const QVariant& v, bool withBool = true);

// Compares two values as the engine does: numbers numerically, else as text
// without regard to case. Returns <0, 0, >0.
int compareValues(const QVariant& a, const QVariant& b);

}  // namespace db
