// Windows of one size: the welcome window, the input box of a worker's trade
// and the search window of a protocol. Each tells the window manager one
// size (its smallest and its largest size alike), so the desktop offers no
// strip or action to resize it by, and each keeps the size its texts need:
// every text whole, as before. Asked of a real window manager:
// QOR_TEST_MIT_FENSTERMANAGER, and read back with xprop as the desktop sees
// it.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest>

#include "core/frmFirstTime.h"
#include "core/frmLogin.h"
#include "core/frmUser.h"
#include "protocols/frmDBGridSuchen.h"
#include "protocols/frmProtokoll.h"
#include "protocols/protokollgrid.h"
#include "tests/protocols/protokollfenster.h"
#include "tests/support/eingabe.h"
#include "tests/support/programmtest.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

namespace {

// What the window manager has of a window: the sizes the window asked for
// and the actions the manager offers on it.
struct Hinweise {
    QSize kleinste;
    QSize groesste;
    QStringList aktionen;
    QString roh;
};

Hinweise hinweise(QWidget* w)
{
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->winId()), QStringLiteral("WM_NORMAL_HINTS"),
                                      QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
    Hinweise h;
    const bool fertig = p.waitForFinished(20000);
    h.roh = QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
    if (!fertig) h.roh += QStringLiteral("(xprop: %1)").arg(p.errorString());
    const auto groesse = [&](const char* art) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("program specified %1 size: (\\d+) by (\\d+)").arg(QLatin1String(art))).match(h.roh);
        return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
    };
    h.kleinste = groesse("minimum");
    h.groesste = groesse("maximum");
    const QRegularExpressionMatch a = QRegularExpression(QStringLiteral("_NET_WM_ALLOWED_ACTIONS\\(ATOM\\) = (.*)")).match(h.roh);
    if (a.hasMatch()) h.aktionen = a.captured(1).split(QStringLiteral(", "));
    return h;
}

// The window as the desktop has it once the window manager manages it (it
// then has set the actions it offers). A busy machine may take its time.
Hinweise verwaltet(QWidget* w)
{
    Hinweise h;
    (void)QTest::qWaitFor(
        [&] {
            if (!w->isVisible() || !w->windowHandle() || !w->windowHandle()->isExposed()) return false;
            h = hinweise(w);
            return !h.aktionen.isEmpty();
        },
        20000);
    return h;
}

// What is wrong with a window that is to have one size: the window manager
// is told one size and offers no resize, the window shows that size, the
// size its texts need, and every text of it whole. Empty when nothing is.
QString fehlerDerGroesse(QWidget* w)
{
    const Hinweise h = verwaltet(w);
    QStringList fehler;
    if (h.aktionen.isEmpty()) fehler << QStringLiteral("keine Aktionen des Fenstermanagers");
    if (h.aktionen.contains(QStringLiteral("_NET_WM_ACTION_RESIZE"))) fehler << QStringLiteral("Größe änderbar");
    if (h.aktionen.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_HORZ"))) fehler << QStringLiteral("maximierbar");
    if (!h.kleinste.isValid() || h.kleinste != h.groesste) fehler << QStringLiteral("kleinste und größte Größe verschieden");
    if (w->minimumSize() != w->maximumSize() || w->size() != w->minimumSize())
        fehler << QStringLiteral("Größe %1x%2, kleinste %3x%4, größte %5x%6")
                      .arg(w->width())
                      .arg(w->height())
                      .arg(w->minimumWidth())
                      .arg(w->minimumHeight())
                      .arg(w->maximumWidth())
                      .arg(w->maximumHeight());
    // The size its texts need, as the window opened at before.
    if (w->size() != w->sizeHint().expandedTo(w->minimumSizeHint())) fehler << QStringLiteral("nicht die Größe seiner Texte");
    for (QWidget* k : w->findChildren<QWidget*>()) {
        if (!k->isVisible() || !(qobject_cast<QLabel*>(k) || qobject_cast<QAbstractButton*>(k))) continue;
        if (k->width() < k->sizeHint().width()) fehler << QStringLiteral("abgeschnitten: ") + k->property("text").toString();
    }
    return fehler.isEmpty() ? QString() : fehler.join(QStringLiteral("; ")) + QStringLiteral("\n") + h.roh;
}

}  // namespace

class TestFesteGroesse : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(qortest::fensterHabenRahmen()); }

    // The welcome window, as the start shows it.
    void willkommen()
    {
        qortest::Fixture fx;
        auto* w = new frmFirstTime(nullptr);
        w->show();
        const QString fehler = fehlerDerGroesse(w);
        w->close();
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
    }

    // The user administration's question for a worker's trade: "Werker"
    // chosen, "Neu" clicked; answered by typing the trade and Enter.
    void gewerkEingabe()
    {
        qortest::Fixture fx;
        frmLogin::UserName = QStringLiteral("Administrator");
        frmLogin::UserLevel = QStringLiteral("Administrator");
        frmUser benutzer;
        benutzer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&benutzer));
        qortest::fokus(benutzer.txtName);
        qortest::markiere(benutzer.txtName);
        qortest::tippe(benutzer.txtName, QStringLiteral("Schulz"));
        benutzer.cmbLevel->setCurrentIndex(benutzer.cmbLevel->findText(QStringLiteral("Werker")));
        // Looked at while it is open, then answered by typing; a box that
        // does not take the typing is answered anyway, so the test goes on.
        bool gesehen = false;
        QString fehler;
        bool dabei = false;
        QTimer antwort;
        antwort.setInterval(20);
        QObject::connect(&antwort, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!box || dabei) return;
            const QScopedValueRollback<bool> lauf(dabei, true);
            if (gesehen) {
                box->setTextValue(QStringLiteral("Elektro"));
                box->accept();
                return;
            }
            gesehen = true;
            fehler = fehlerDerGroesse(box);
            if (auto* zeile = box->findChild<QLineEdit*>()) {
                qortest::fokus(zeile);
                qortest::tippe(zeile, QStringLiteral("Elektro"));
                qortest::enter(zeile);
            }
        });
        antwort.start();
        // A refusal of the answer is clicked away.
        qortest::EchteMeldungen meldungen;
        QTest::mouseClick(benutzer.cmdNeu, Qt::LeftButton);
        QVERIFY(gesehen);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT [Level] FROM [User] WHERE [Name] = 'Schulz'")).toString(),
                 QStringLiteral("Werker(Elektro)"));
    }

    // The search window of a protocol, as Ctrl+F in the grid opens it.
    void suchfenster()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        frmLogin::UserName = QStringLiteral("Administrator");
        frmLogin::UserLevel = QStringLiteral("Administrator");
        frmProtokoll* p = qortest::oeffneImRahmen(QStringLiteral("0000000002"));
        QVERIFY(p);
        QWidget* rahmen = p->window();
        rahmen->show();
        QVERIFY(QTest::qWaitForWindowActive(rahmen, qortest::kWarteGrenzeMs));
        p->dbGrid->setFocus();
        QTest::keyClick(p->dbGrid, Qt::Key_F, Qt::ControlModifier);
        frmDBGridSuchen* s = p->frmSuchen;
        QVERIFY(s && s->isVisible());
        const QString fehler = fehlerDerGroesse(s);
        s->close();
        rahmen->close();
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
    }
};

QOR_TEST_MAIN(TestFesteGroesse)
#include "tst_festegroesse.moc"
