#include "core/programmstil.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>

namespace {

// The default button a dialog named before a focused button took Enter over.
constexpr char kBenannt[] = "programmstil_benannterStandard";
// A button that never takes Enter over.
constexpr char kOhneEnter[] = "programmstil_ohneEnter";

// A focused push button of a dialog is its default while it has the focus;
// when the focus leaves it, the dialog's own default (or none) is back.
class KnopfFokus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        if (t != QEvent::FocusIn && t != QEvent::FocusOut) return false;
        auto* knopf = qobject_cast<QPushButton*>(watched);
        // A popup (a menu of the button) taking the focus is no leaving.
        if (!knopf || static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) return false;
        if (t == QEvent::FocusIn) rein(knopf);
        else raus(knopf);
        return false;
    }

private:
    static void rein(QPushButton* knopf)
    {
        auto* dialog = qobject_cast<QDialog*>(knopf->window());
        if (!dialog || knopf->isDefault() || knopf->property(kBenannt).isValid() || knopf->property(kOhneEnter).toBool())
            return;
        QPointer<QPushButton> benannt;
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->window() == dialog && b->isDefault()) benannt = b;
        knopf->setProperty(kBenannt, QVariant::fromValue(benannt));
        knopf->setDefault(true);
    }

    static void raus(QPushButton* knopf)
    {
        const QVariant v = knopf->property(kBenannt);
        if (!v.isValid()) return;
        knopf->setProperty(kBenannt, QVariant());
        knopf->setDefault(false);
        if (QPushButton* benannt = v.value<QPointer<QPushButton>>(); benannt && benannt->window() == knopf->window())
            benannt->setDefault(true);
    }
};

// The standard icons without a style option depend only on the icon, the
// text direction and the icon theme; those are made once and shared (an icon
// is a shared value).
class Programmstil : public QProxyStyle {
public:
    explicit Programmstil(QStyle* grundstil) : QProxyStyle(grundstil) {}

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const override
    {
        if (option) return QProxyStyle::standardIcon(standardIcon, option, widget);
        const QString schluessel = QString::number(int(standardIcon)) + QLatin1Char('|') +
                                   QString::number(int(QGuiApplication::layoutDirection())) + QLatin1Char('|') +
                                   QIcon::themeName();
        const auto it = icons_.constFind(schluessel);
        if (it != icons_.cend()) return *it;
        const QIcon icon = QProxyStyle::standardIcon(standardIcon, option, widget);
        icons_.insert(schluessel, icon);
        return icon;
    }

    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    // Every push button as it is polished, before its window is first
    // shown: not auto-default (a dialog would otherwise make its first such
    // button the default, or the last one that had the focus).
    void polish(QWidget* widget) override
    {
        QProxyStyle::polish(widget);
        if (auto* knopf = qobject_cast<QPushButton*>(widget)) {
            knopf->setAutoDefault(false);
            knopf->installEventFilter(&knopfFokus_);
        }
    }

    void unpolish(QWidget* widget) override
    {
        if (qobject_cast<QPushButton*>(widget)) widget->removeEventFilter(&knopfFokus_);
        QProxyStyle::unpolish(widget);
    }

private:
    mutable QHash<QString, QIcon> icons_;
    KnopfFokus knopfFokus_;
};

}  // namespace

void programmstilEinrichten()
{
    if (dynamic_cast<Programmstil*>(QApplication::style())) return;
    // The base is a style of its own (the proxy owns it); the application's
    // current style is deleted when the new one is set.
    QStyle* grundstil = QStyleFactory::create(QApplication::style()->name());
    if (!grundstil) return;
    auto* stil = new Programmstil(grundstil);
    QApplication::setStyle(stil);
}

void KnopfOhneEnter(QPushButton* knopf)
{
    knopf->setProperty(kOhneEnter, true);
    knopf->setAutoDefault(false);
    knopf->setDefault(false);
}
