#include "core/hilfsprozess.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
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

// How often the helper's processor time is looked at.
constexpr int kMessenMs = 100;

// The processor time (user and system) a running process has used so far, in
// milliseconds; -1 when it cannot be read.
qint64 prozessorzeitMs(qint64 pid)
{
    if (pid <= 0) return -1;
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray stat = f.readAll();
    // The program's name in brackets may hold blanks and brackets itself;
    // after it come the state (field 3) and the numbers, utime and stime
    // (fields 14 and 15) in clock ticks.
    const qsizetype name = stat.lastIndexOf(')');
    if (name < 0) return -1;
    const QList<QByteArray> felder = stat.mid(name + 2).split(' ');
    if (felder.size() < 13) return -1;
    bool ok = false, ok2 = false;
    const qint64 ticks = felder[11].toLongLong(&ok) + felder[12].toLongLong(&ok2);
    if (!ok || !ok2) return -1;
    static const long proSekunde = sysconf(_SC_CLK_TCK);
    return ticks * 1000 / (proSekunde > 0 ? proSekunde : 100);
}

// The helper's time: its processor time against the limit, and the clock
// against kWanduhrFaktor times the limit for a helper that waits without
// computing.
class Zeitmass {
public:
    Zeitmass(const QProcess& p, int zeitMs) : p_(p), zeitMs_(zeitMs) { uhr_.start(); }
    bool abgelaufen()
    {
        const qint64 ms = prozessorzeitMs(p_.processId());
        if (ms > prozessor_) prozessor_ = ms;
        return prozessor_ >= zeitMs_ || uhr_.elapsed() >= qint64(zeitMs_) * kWanduhrFaktor;
    }

private:
    const QProcess& p_;
    const qint64 zeitMs_;
    QElapsedTimer uhr_;
    qint64 prozessor_ = 0;
};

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
    Zeitmass zeit(p, zeitMs);
    // Read while it runs, so that a large answer does not block the helper
    // on a full pipe.
    QByteArray out;
    while (p.state() != QProcess::NotRunning) {
        if (zeit.abgelaufen()) {
            beenden(p);
            return zuLange(zeitMs);
        }
        p.waitForReadyRead(kMessenMs);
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
    Zeitmass zeitmass(p, zeitMs);
    QTimer grenze;
    QObject::connect(&grenze, &QTimer::timeout, &loop, [&] {
        if (!zeitmass.abgelaufen()) return;
        zeitUm = true;
        loop.quit();
    });
    grenze.start(kMessenMs);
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
