#include "core/hilfsprozess.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace core {

namespace {

// The answer is bounded: a file that makes the helper write without end does
// not fill the program's memory.
constexpr qint64 kAntwortGrenze = qint64(512) * 1024 * 1024;
// The helper's exit code when its processor time has run out.
constexpr int kZeitgrenzeCode = 5;

void prozessorzeitAbgelaufen(int)
{
    _exit(kZeitgrenzeCode);
}

// A short read shows no window; a longer one shows the waiting window after
// this time.
constexpr int kFensterNachMs = 300;

QString& ueberschriebenerPfad()
{
    static QString pfad;
    return pfad;
}

QString sekunden(int ms)
{
    return QLocale(QLocale::German).toString(ms / 1000.0);
}

HilfsErgebnis ergebnis(HilfsArt art, const QString& grund)
{
    HilfsErgebnis r;
    r.art = art;
    r.grund = grund;
    return r;
}

HilfsErgebnis beschaedigt()
{
    return ergebnis(HilfsArt::Absturz, QStringLiteral("die Datei ist beschädigt"));
}

HilfsErgebnis zuLange(int zeitMs)
{
    return ergebnis(HilfsArt::Zeitgrenze, QStringLiteral("das Lesen dauerte zu lange (länger als %1 s)").arg(sekunden(zeitMs)));
}

HilfsErgebnis startetNicht(const QString& program)
{
    return ergebnis(HilfsArt::Fehlt, QStringLiteral("das Hilfsprogramm zum Lesen lässt sich nicht starten (%1)").arg(program));
}

// The helper's end as the caller's answer.
HilfsErgebnis beendet(QProcess& p, QByteArray out, int zeitMs)
{
    out += p.readAllStandardOutput();
    if (out.size() > kAntwortGrenze) return beschaedigt();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == kZeitgrenzeCode ? zuLange(zeitMs) : beschaedigt();
    HilfsErgebnis r = ergebnis(HilfsArt::Ok, QString());
    r.ausgabe = out;
    return r;
}

void beenden(QProcess& p)
{
    if (p.state() == QProcess::NotRunning) return;
    p.kill();
    p.waitForFinished(2000);
}

void starten(QProcess& p, const QString& program, const QStringList& args, const QByteArray& eingabe)
{
    p.start(program, args, QIODevice::ReadWrite);
    if (!eingabe.isEmpty()) p.write(eingabe);
    p.closeWriteChannel();
}

// Without a window system or off the GUI thread: the wait blocks this thread.
HilfsErgebnis blockierendWarten(QProcess& p, const QString& program, const QStringList& args, const QByteArray& eingabe,
                                int zeitMs)
{
    starten(p, program, args, eingabe);
    if (!p.waitForStarted(zeitMs)) return startetNicht(program);
    QElapsedTimer uhr;
    uhr.start();
    // Read while it runs, so that a large answer does not block the helper
    // on a full pipe.
    QByteArray out;
    while (p.state() != QProcess::NotRunning) {
        const qint64 rest = zeitMs - uhr.elapsed();
        if (rest <= 0) {
            beenden(p);
            return zuLange(zeitMs);
        }
        p.waitForReadyRead(int(qMin<qint64>(rest, 200)));
        out += p.readAllStandardOutput();
        if (out.size() > kAntwortGrenze) {
            beenden(p);
            return beschaedigt();
        }
    }
    return beendet(p, out, zeitMs);
}

// While the program waits for the helper, the user's input and the window
// system's requests to close a window reach only the waiting window; paint
// and timer events run as usual.
class EingabeSperre : public QObject {
public:
    explicit EingabeSperre(QWidget* erlaubt) : erlaubt_(erlaubt) { qApp->installEventFilter(this); }
    ~EingabeSperre() override { qApp->removeEventFilter(this); }
    EingabeSperre(const EingabeSperre&) = delete;
    EingabeSperre& operator=(const EingabeSperre&) = delete;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            break;
        case QEvent::Close:
            // A window closed by the program itself is its own business.
            if (!qobject_cast<QWindow*>(o)) return false;
            break;
        default:
            return false;
        }
        if (erlaubt_) {
            if (auto* w = qobject_cast<QWidget*>(o); w && (w == erlaubt_ || erlaubt_->isAncestorOf(w))) return false;
            if (auto* win = qobject_cast<QWindow*>(o); win && win == erlaubt_->windowHandle()) return false;
        }
        return true;
    }

private:
    QPointer<QWidget> erlaubt_;
};

// The waiting window: what is read, the time so far, and "&Abbrechen". Enter
// does nothing; Esc and closing the window cancel as the button does.
QDialog* wartefenster(const QString& text, int zeitMs, QLabel*& zeit)
{
    auto* d = new QDialog(QApplication::activeWindow());
    d->setObjectName(QStringLiteral("hilfsprozessWarten"));
    d->setWindowTitle(QStringLiteral("QOR"));
    d->setModal(true);
    auto* layout = new QVBoxLayout(d);
    auto* was = new QLabel(text.isEmpty() ? QStringLiteral("Lese Datei") : text, d);
    was->setObjectName(QStringLiteral("text"));
    was->setTextFormat(Qt::PlainText);   // names from the file are never markup
    was->setWordWrap(true);
    layout->addWidget(was);
    zeit = new QLabel(d);
    zeit->setObjectName(QStringLiteral("zeit"));
    layout->addWidget(zeit);
    auto* balken = new QProgressBar(d);
    balken->setRange(0, 0);   // busy: the helper tells no progress
    balken->setTextVisible(false);
    layout->addWidget(balken);
    auto* abbrechen = new QPushButton(QStringLiteral("&Abbrechen"), d);
    abbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
    abbrechen->setAutoDefault(false);
    abbrechen->setDefault(false);
    layout->addWidget(abbrechen, 0, Qt::AlignHCenter);
    QObject::connect(abbrechen, &QPushButton::clicked, d, &QDialog::reject);
    zeit->setText(QStringLiteral("0 s (höchstens %1 s)").arg(sekunden(zeitMs)));
    return d;
}

// On the GUI thread: the helper is waited for in an event loop.
HilfsErgebnis imEreignisLaufWarten(QProcess& p, const QString& program, const QStringList& args,
                                   const QByteArray& eingabe, int zeitMs, const QString& text)
{
    QEventLoop loop;
    QByteArray out;
    bool zuGross = false, zeitUm = false, abgebrochen = false, startFehler = false;

    QLabel* zeitLabel = nullptr;
    QPointer<QDialog> fenster = wartefenster(text, zeitMs, zeitLabel);
    QPointer<QLabel> zeit = zeitLabel;
    EingabeSperre sperre(fenster);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    QObject::connect(&p, &QProcess::readyReadStandardOutput, &loop, [&] {
        out += p.readAllStandardOutput();
        if (out.size() > kAntwortGrenze) {
            zuGross = true;
            loop.quit();
        }
    });
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart) return;
        startFehler = true;
        loop.quit();
    });
    QObject::connect(fenster, &QDialog::rejected, &loop, [&] {
        abgebrochen = true;
        loop.quit();
    });
    QElapsedTimer uhr;
    uhr.start();
    QTimer grenze;
    grenze.setSingleShot(true);
    QObject::connect(&grenze, &QTimer::timeout, &loop, [&] {
        zeitUm = true;
        loop.quit();
    });
    grenze.start(zeitMs);
    QTimer zeigen;
    zeigen.setSingleShot(true);
    QObject::connect(&zeigen, &QTimer::timeout, &loop, [&] {
        if (!fenster) return;
        // The arrow with the hourglass: the window's button can be pressed.
        QApplication::changeOverrideCursor(Qt::BusyCursor);
        fenster->show();
    });
    zeigen.start(kFensterNachMs);
    QTimer sekunde;
    QObject::connect(&sekunde, &QTimer::timeout, &loop, [&] {
        if (zeit)
            zeit->setText(QStringLiteral("%1 s (höchstens %2 s)").arg(uhr.elapsed() / 1000).arg(sekunden(zeitMs)));
    });
    sekunde.start(1000);

    starten(p, program, args, eingabe);
    if (!startFehler) loop.exec();

    QApplication::restoreOverrideCursor();
    delete fenster.data();
    if (startFehler) return startetNicht(program);
    if (p.state() == QProcess::NotRunning && !zuGross && !abgebrochen) return beendet(p, out, zeitMs);
    beenden(p);
    if (zuGross) return beschaedigt();
    if (zeitUm && !abgebrochen) return zuLange(zeitMs);
    // Cancelled, or the program ends its event loops (it is quitting).
    return ergebnis(HilfsArt::Abgebrochen, QStringLiteral("das Lesen wurde abgebrochen"));
}

}  // namespace

QString HilfsprogrammPfad()
{
    if (!ueberschriebenerPfad().isEmpty()) return ueberschriebenerPfad();
    QString dir;
    if (QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
    else
        dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return dir + QStringLiteral("/qor-leser");
}

void HilfsprogrammPfadSetzen(const QString& pfad)
{
    ueberschriebenerPfad() = pfad;
}

HilfsErgebnis HilfsprogrammAusfuehren(const QStringList& args, const QByteArray& eingabe, int zeitMs, const QString& text)
{
    const QString program = HilfsprogrammPfad();
    const QFileInfo fi(program);
    if (!fi.exists()) return ergebnis(HilfsArt::Fehlt, QStringLiteral("das Hilfsprogramm zum Lesen fehlt (%1)").arg(program));
    if (!fi.isFile() || !fi.isExecutable()) return startetNicht(program);
    QProcess p;
    // The helper's messages (a sanitizer's report, libraries' warnings) are
    // not the program's: they are dropped.
    p.setStandardErrorFile(QProcess::nullDevice());
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app && QThread::currentThread() == app->thread())
        return imEreignisLaufWarten(p, program, args, eingabe, zeitMs, text);
    return blockierendWarten(p, program, args, eingabe, zeitMs);
}

void HilfsprozessBegrenzen(qint64 speicherBytes, int sekunden)
{
    struct rlimit lim;
#ifndef QOR_SANITIZE
    lim.rlim_cur = lim.rlim_max = rlim_t(speicherBytes);
    setrlimit(RLIMIT_AS, &lim);
#else
    Q_UNUSED(speicherBytes);
#endif
    // At the soft limit the helper ends with a code of its own, so that the
    // program can say that the file took too long.
    std::signal(SIGXCPU, prozessorzeitAbgelaufen);
    lim.rlim_cur = rlim_t(sekunden);
    lim.rlim_max = rlim_t(sekunden) + 1;
    setrlimit(RLIMIT_CPU, &lim);
    lim.rlim_cur = lim.rlim_max = 0;
    setrlimit(RLIMIT_CORE, &lim);
}

}  // namespace core
