#include "core/eingaberegel.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPointer>
#include <QTimer>
#include <QValidator>

#include "core/conv.h"
#include "core/laufmarke.h"

namespace eingabe {

namespace {

int g_piepen = 0;

// The refusal of a box: the beep.
void piepen()
{
    ++g_piepen;
    QApplication::beep();
}

int verweigerte(Art art, const QString& text)
{
    int n = 0;
    for (const QChar c : text)
        if (!zeichenErlaubt(art, c)) ++n;
    return n;
}

// Refuses a change that adds a refused character or grows the text past the
// limit; compares with the text the box held before the change. A drop the
// box would refuse is not taken at all: the drag ends as ignored, so that the
// box it came from keeps its text (a move into a box that refuses it would
// otherwise delete the text).
class RegelValidator : public QValidator {
public:
    RegelValidator(QLineEdit* box, Art art, int maxLaenge)
        : QValidator(box), box_(box), boxObjekt_(box), art_(art), max_(maxLaenge), vorher_(box->text())
    {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { vorher_ = t; });
        box->installEventFilter(this);
    }

    State validate(QString& input, int&) const override
    {
        if (verweigerte(art_, input) > verweigerte(art_, vorher_)) return Invalid;
        if (max_ > 0 && input.size() > max_ && input.size() > vorher_.size()) return Invalid;
        return Acceptable;
    }

    void setzeLaenge(int n) { max_ = n; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type first: a box being destroyed still sends its focus and hide
        // events through here, when it is no line edit any more.
        const QEvent::Type t = event->type();
        if (t != QEvent::DragEnter && t != QEvent::DragMove && t != QEvent::Drop) return false;
        if (watched != boxObjekt_) return false;
        auto* e = static_cast<QDropEvent*>(event);
        // A move inside the box itself and what is no text are the box's own affair.
        if (e->source() == boxObjekt_ || box_->isReadOnly() || !e->mimeData() || !e->mimeData()->hasText()) return false;
        if (nimmt(e->mimeData()->text())) return false;
        e->setDropAction(Qt::IgnoreAction);
        e->ignore();
        if (t == QEvent::Drop) piepen();
        return true;
    }

private:
    // Whether the box takes a dropped text whole: no refused character, and
    // room for all of it (a drop inserts without replacing a selection).
    bool nimmt(const QString& text) const
    {
        if (!textErlaubt(art_, text)) return false;
        const qsizetype laenge = box_->text().size() + text.size();
        if (max_ > 0 && laenge > max_) return false;
        return laenge <= box_->maxLength();
    }

    QPointer<QLineEdit> box_;
    const QObject* boxObjekt_;   // for comparing with what the filter sees
    Art art_;
    int max_;
    QString vorher_;
};

// What the program does with one box besides its rule: select on focus, and
// the leave check.
class BoxRegeln : public QObject {
public:
    explicit BoxRegeln(QWidget* box) : QObject(box), box_(box)
    {
        setObjectName(QStringLiteral("eingabe::BoxRegeln"));
        box->installEventFilter(this);
    }

    static BoxRegeln* von(QWidget* box, bool anlegen)
    {
        if (!box) return nullptr;
        for (QObject* c : box->children())
            if (auto* r = dynamic_cast<BoxRegeln*>(c)) return r;
        return anlegen ? new BoxRegeln(box) : nullptr;
    }

    bool markieren = false;
    std::function<bool()> pruefung;
    bool anstehend = false;

    bool pruefe()
    {
        anstehend = false;
        if (!pruefung || laeuft_) return true;
        // Held for the check's length, also when the check ends by an error.
        const core::Laufmarke lauf(laeuft_);
        return pruefung();
    }

    QWidget* box() const { return box_; }

    // Where a click into the box lands: the box, a combo box's line edit,
    // a text box's viewport.
    QWidget* klickziel() const
    {
        if (auto* cb = qobject_cast<QComboBox*>(box_.data())) return cb->lineEdit();
        if (auto* t = qobject_cast<QAbstractScrollArea*>(box_.data())) return t->viewport();
        return box_;
    }

    // Selects the whole text; with teil, only when none of it is selected.
    void allesWaehlen(bool teil = false) const
    {
        QWidget* z = klickziel();
        if (auto* e = qobject_cast<QLineEdit*>(z)) {
            if (!teil || !e->hasSelectedText()) e->selectAll();
        } else if (auto* t = qobject_cast<QTextEdit*>(box_.data())) {
            if (!teil || !t->textCursor().hasSelection()) t->selectAll();
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(box_.data())) {
            if (!teil || !t->textCursor().hasSelection()) t->selectAll();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (markieren && event->type() == QEvent::MouseButtonRelease && klickFokus_) {
            // The click that gave the focus selects the whole text once it
            // is let go (its press put the cursor), unless it dragged over
            // a part.
            if (watched != klickziel()) return false;
            klickFokus_ = false;
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) allesWaehlen(true);
            return false;
        }
        if (watched != box_) return false;
        if (event->type() == QEvent::FocusIn && markieren) {
            // At once, not later: a key given as the focus comes (typed
            // ahead while the window opened) replaces the whole text, as
            // every key after it does.
            klickFokus_ = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
            if (!klickFokus_) allesWaehlen();
        } else if (event->type() == QEvent::FocusOut) {
            klickFokus_ = false;
        }
        if (event->type() == QEvent::FocusOut && pruefung && !laeuft_) {
            // A message or a popup taking the focus is not the user leaving.
            if (verlaesst(static_cast<QFocusEvent*>(event))) {
                anstehend = true;
                QTimer::singleShot(0, this, [this] {
                    if (anstehend && box_ && box_->isVisible()) pruefe();
                    anstehend = false;
                });
            }
        }
        return false;
    }

private:
    QPointer<QWidget> box_;
    bool laeuft_ = false;
    bool klickFokus_ = false;   // the focus came by a click not yet let go
};

}  // namespace

bool verlaesst(const QFocusEvent* e)
{
    const Qt::FocusReason r = e->reason();
    if (r == Qt::PopupFocusReason || r == Qt::ActiveWindowFocusReason) return false;
    // The focus passed on inside a popup that is open.
    const QWidget* neu = QApplication::focusWidget();
    const QWidget* popup = QApplication::activePopupWidget();
    return !(popup && neu && neu->window() == popup);
}

int piepZahl()
{
    return g_piepen;
}

bool zeichenErlaubt(Art art, QChar c)
{
    const bool ziffer = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    switch (art) {
    case Art::Text: return true;
    case Art::Ziffern:
    case Art::Woche:
    case Art::Jahr: return ziffer;
    case Art::Dezimal: return ziffer || c == QLatin1Char(',');
    }
    return true;
}

bool textErlaubt(Art art, const QString& text)
{
    return verweigerte(art, text) == 0;
}

bool wertGueltig(Art art, const QString& text)
{
    if (text.isEmpty()) return true;
    switch (art) {
    case Art::Text: return true;
    case Art::Ziffern: return textErlaubt(art, text);
    case Art::Jahr: return textErlaubt(art, text) && text.size() <= 4;
    case Art::Dezimal: return IsNumeric(text) && textErlaubt(art, text.trimmed());
    case Art::Woche: {
        if (!textErlaubt(art, text) || text.size() > 2) return false;
        const int w = text.toInt();
        return w >= 1 && w <= 52;
    }
    }
    return true;
}

void setzeRegel(QLineEdit* box, Art art, int maxLaenge)
{
    if (!box) return;
    // A rule set again replaces the one before, its drop check with it.
    auto* vorher = dynamic_cast<RegelValidator*>(const_cast<QValidator*>(box->validator()));
    box->setValidator(new RegelValidator(box, art, maxLaenge));
    delete vorher;
    // Once per box: the refusal beeps, as a refused key does.
    if (!box->property("eingabe_piept").toBool()) {
        box->setProperty("eingabe_piept", true);
        QObject::connect(box, &QLineEdit::inputRejected, box, [] { piepen(); });
    }
}

void setzeRegel(QComboBox* box, Art art, int maxLaenge)
{
    if (box && box->lineEdit()) setzeRegel(box->lineEdit(), art, maxLaenge);
}

void setzeLaenge(QWidget* box, int maxLaenge)
{
    QLineEdit* e = qobject_cast<QLineEdit*>(box);
    if (auto* cb = qobject_cast<QComboBox*>(box)) e = cb->lineEdit();
    if (!e) return;
    if (auto* v = dynamic_cast<RegelValidator*>(const_cast<QValidator*>(e->validator()))) v->setzeLaenge(maxLaenge);
}

void ohneErgaenzung(QComboBox* box)
{
    if (box && box->isEditable()) box->setCompleter(nullptr);
}

void eintraegeSetzen(QComboBox* box, const QStringList& eintraege)
{
    const QString text = box->currentText();
    const QSignalBlocker still(box);
    box->clear();
    box->addItems(eintraege);
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

void markiereBeimFokus(QWidget* box)
{
    BoxRegeln* r = BoxRegeln::von(box, true);
    if (!r) return;
    r->markieren = true;
    // A combo box's click lands on its line edit, a text box's on its viewport.
    if (QWidget* z = r->klickziel(); z && z != box) z->installEventFilter(r);
}

void beimVerlassen(QWidget* box, std::function<bool()> pruefung)
{
    if (BoxRegeln* r = BoxRegeln::von(box, true)) r->pruefung = std::move(pruefung);
}

bool fokusPruefen(QWidget* window)
{
    if (!window) return true;
    bool ok = true;
    // A check still waiting from a focus change (a click on OK moves the
    // focus first) runs now.
    for (QObject* o : window->findChildren<QObject*>(QStringLiteral("eingabe::BoxRegeln")))
        if (auto* r = dynamic_cast<BoxRegeln*>(o); r && r->anstehend && !r->pruefe()) ok = false;
    if (!ok) return false;
    QWidget* f = QApplication::focusWidget();
    if (!f || (f != window && !window->isAncestorOf(f))) return true;
    BoxRegeln* r = BoxRegeln::von(f, false);
    // The line edit of a combo box: the check sits on the combo.
    if (!r && qobject_cast<QLineEdit*>(f) && qobject_cast<QComboBox*>(f->parentWidget()))
        r = BoxRegeln::von(f->parentWidget(), false);
    return r ? r->pruefe() : true;
}

}  // namespace eingabe
