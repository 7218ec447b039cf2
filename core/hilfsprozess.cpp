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
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/programmstil.h"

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

QString sekunden(qint64 ms)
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

// The time line of the waiting window: the seconds so far on the clock and
// the limits, "12 s (höchstens 20 s Rechenzeit, 100 s insgesamt)".
QString zeitText(qint64 vergangenMs, int zeitMs)
{
    return QStringLiteral("%1 s (höchstens %2 s Rechenzeit, %3 s insgesamt)")
        .arg(QString::number(vergangenMs / 1000), sekunden(zeitMs), sekunden(qint64(zeitMs) * kWanduhrFaktor));
}

// The waiting window: what is read, the time so far, and "&Abbrechen". Enter
// does nothing; Esc and closing the window cancel as the button does.
QDialog* wartefenster(const QString& text, int zeitMs, QLabel*& zeit)
{
    auto* d = new QDialog(QApplication::activeWindow(),
                          Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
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
    KnopfOhneEnter(abbrechen);
    layout->addWidget(abbrechen, 0, Qt::AlignHCenter);
    QObject::connect(abbrechen, &QPushButton::clicked, d, &QDialog::reject);
    // Of one size, without a frame to resize it by, wide enough for the
    // longest time it can show.
    zeit->setText(zeitText(qint64(zeitMs) * kWanduhrFaktor, zeitMs));
    d->setFixedSize(d->sizeHint());
    zeit->setText(zeitText(0, zeitMs));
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
    const auto fensterWeg = qScopeGuard([&fenster] { delete fenster.data(); });
    QPointer<QLabel> zeit = zeitLabel;
    EingabeSperre sperre(fenster);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto zeiger = qScopeGuard([] { QApplication::restoreOverrideCursor(); });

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
            zeit->setText(zeitText(uhr.elapsed(), zeitMs));
    });
    sekunde.start(1000);

    starten(p, program, args, eingabe);
    if (!startFehler) loop.exec();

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

namespace {

// At most this many pieces wait to be stored: the reading waits for the
// storing, and memory holds a few pieces, never the whole file.
constexpr size_t kStueckeWartend = 4;
// The GUI thread stores rows for about this long, then lets the event loop
// run (paints, timers, the waiting window's button); it hands them to the
// storing this many at a time.
constexpr int kSpeichernAmStueckMs = 40;
constexpr qsizetype kZeilenAmStueck = 50;

// The pieces on their way from the reading thread to the GUI thread.
class Uebergabe : public Lieferung {
public:
    explicit Uebergabe(std::function<void()> bescheid) : bescheid_(std::move(bescheid)) {}

    void gesamt(qint64 zeilen) override
    {
        std::lock_guard<std::mutex> lock(m_);
        gesamt_ = zeilen;
    }

    bool liefern(Zeilenstueck stueck) override
    {
        {
            std::unique_lock<std::mutex> lock(m_);
            platz_.wait(lock, [this] { return stopp_ || stuecke_.size() < kStueckeWartend; });
            if (stopp_) return false;
            stuecke_.push_back(std::move(stueck));
            if (angestossen_) return true;
            angestossen_ = true;
        }
        bescheid_();
        return true;
    }

    void unterbrechenMit(std::function<void()> unterbrechen) override
    {
        std::lock_guard<std::mutex> lock(m_);
        unterbrechen_ = std::move(unterbrechen);
    }

    bool weiter() override
    {
        std::lock_guard<std::mutex> lock(m_);
        return !stopp_;
    }

    // GUI thread: the next piece, false when none waits.
    bool nehmen(Zeilenstueck& stueck)
    {
        std::lock_guard<std::mutex> lock(m_);
        if (stuecke_.empty()) {
            angestossen_ = false;
            return false;
        }
        stueck = std::move(stuecke_.front());
        stuecke_.pop_front();
        platz_.notify_all();
        return true;
    }

    bool wartet()
    {
        std::lock_guard<std::mutex> lock(m_);
        return !stuecke_.empty();
    }

    // GUI thread: true when pieces wait; otherwise the next piece tells it.
    bool nochMehr()
    {
        std::lock_guard<std::mutex> lock(m_);
        if (stuecke_.empty()) angestossen_ = false;
        return !stuecke_.empty();
    }

    qint64 gesamtZeilen()
    {
        std::lock_guard<std::mutex> lock(m_);
        return gesamt_;
    }

    // No more pieces: the reading's next hand-over says stop, a long step
    // of it is interrupted (under the lock: the reading cannot take its
    // call back meanwhile).
    void stoppen()
    {
        std::lock_guard<std::mutex> lock(m_);
        stopp_ = true;
        stuecke_.clear();
        platz_.notify_all();
        if (unterbrechen_) unterbrechen_();
    }

private:
    std::function<void()> bescheid_;
    std::mutex m_;
    std::condition_variable platz_;
    std::deque<Zeilenstueck> stuecke_;
    std::function<void()> unterbrechen_;
    qint64 gesamt_ = -1;
    bool stopp_ = false;
    bool angestossen_ = false;   // the GUI thread has been told of waiting pieces
};

// Without a window: every piece is stored as it comes.
class Durchreichen : public Lieferung {
public:
    explicit Durchreichen(const std::function<bool(Zeilenstueck&)>& speichern) : speichern_(speichern) {}
    void gesamt(qint64) override {}
    bool liefern(Zeilenstueck stueck) override
    {
        if (stopp_) return false;
        stopp_ = speichern_ && !speichern_(stueck);
        return !stopp_;
    }
    void unterbrechenMit(std::function<void()>) override {}
    bool weiter() override { return !stopp_; }

private:
    const std::function<bool(Zeilenstueck&)>& speichern_;
    bool stopp_ = false;
};

HilfsErgebnis imHintergrundWarten(const QString& text, const std::function<void(Lieferung&)>& lesen,
                                  const std::function<bool(Zeilenstueck&)>& speichern)
{
    QEventLoop loop;
    QObject hier;   // the GUI thread's end of the hand-over
    bool abholenAngesetzt = false;
    std::function<void()> abholen;
    Uebergabe u([&hier, &abholen] { QMetaObject::invokeMethod(&hier, [&abholen] { abholen(); }, Qt::QueuedConnection); });

    QLabel* zeitLabel = nullptr;
    QPointer<QDialog> fenster = wartefenster(text, 0, zeitLabel);
    const auto fensterWeg = qScopeGuard([&fenster] { delete fenster.data(); });
    QPointer<QLabel> zeit = zeitLabel;
    QPointer<QProgressBar> balken = fenster->findChild<QProgressBar*>();
    EingabeSperre sperre(fenster);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto zeiger = qScopeGuard([] { QApplication::restoreOverrideCursor(); });

    std::exception_ptr leseFehler, speicherFehler;
    bool leserFertig = false, abgebrochen = false, genug = false;
    qint64 gespeichert = 0;
    QElapsedTimer uhr;
    uhr.start();
    auto anzeigen = [&] {
        if (zeit) zeit->setText(QStringLiteral("%1 s").arg(uhr.elapsed() / 1000));
        const qint64 gesamt = u.gesamtZeilen();
        if (!balken || gesamt < 0) return;
        // The bar counts in thousandths: a table's rows may pass an int.
        balken->setRange(0, 1000);
        balken->setValue(int(gesamt > 0 ? qMin<qint64>(1000, gespeichert * 1000 / gesamt) : 1000));
        balken->setFormat(QStringLiteral("%1 von %2 Zeilen").arg(QLocale(QLocale::German).toString(gespeichert),
                                                                   QLocale(QLocale::German).toString(gesamt)));
        balken->setTextVisible(true);
    };
    anzeigen();
    // The piece being stored, from its row offenAb on: stored a few rows at
    // a time, however large the reading's pieces and however slow a row.
    Zeilenstueck offen;
    qsizetype offenAb = 0;
    auto aufhoeren = [&] {
        u.stoppen();
        offen.clear();
        offenAb = 0;
    };
    abholen = [&] {
        abholenAngesetzt = false;
        QElapsedTimer scheibe;
        scheibe.start();
        while (!abgebrochen && !genug && !speicherFehler && scheibe.elapsed() < kSpeichernAmStueckMs) {
            if (offenAb >= offen.size()) {
                offenAb = 0;
                if (!u.nehmen(offen)) {
                    offen.clear();
                    break;
                }
            }
            const qsizetype n = qMin<qsizetype>(kZeilenAmStueck, offen.size() - offenAb);
            Zeilenstueck teil = offen.mid(offenAb, n);
            offenAb += n;
            gespeichert += n;
            try {
                if (speichern && !speichern(teil)) {
                    genug = true;
                    aufhoeren();
                }
            } catch (...) {
                speicherFehler = std::current_exception();
                aufhoeren();
            }
        }
        anzeigen();
        // More waiting: stored in the next turn of the event loop, after
        // what waits there (paints, timers, a click on the button).
        if ((offenAb < offen.size() || u.nochMehr()) && !abholenAngesetzt) {
            abholenAngesetzt = true;
            QTimer::singleShot(0, &hier, [&abholen] { abholen(); });
        }
        if (leserFertig && offenAb >= offen.size() && !u.wartet()) loop.quit();
    };

    QThread* leser = QThread::create([&] {
        try {
            lesen(u);
        } catch (...) {
            leseFehler = std::current_exception();
        }
        u.unterbrechenMit({});
    });
    // The reading stops and ends before anything it uses goes, however the
    // wait ends: left early (the program is quitting), it is told to stop.
    auto leserBeenden = [&] {
        if (!leser) return;
        if (!leserFertig) u.stoppen();
        leser->wait();
        delete leser;
        leser = nullptr;
    };
    const auto leserEnde = qScopeGuard(leserBeenden);
    QObject::connect(leser, &QThread::finished, &hier, [&] {
        leserFertig = true;
        if (leseFehler) aufhoeren();
        abholen();
    });
    QObject::connect(fenster, &QDialog::rejected, &loop, [&] {
        abgebrochen = true;
        aufhoeren();
        if (fenster) fenster->hide();
    });
    QTimer zeigen;
    zeigen.setSingleShot(true);
    QObject::connect(&zeigen, &QTimer::timeout, &loop, [&] {
        if (!fenster || abgebrochen) return;
        QApplication::changeOverrideCursor(Qt::BusyCursor);
        fenster->show();
    });
    zeigen.start(kFensterNachMs);
    QTimer sekunde;
    QObject::connect(&sekunde, &QTimer::timeout, &loop, anzeigen);
    sekunde.start(1000);

    leser->start();
    loop.exec();
    leserBeenden();
    if (speicherFehler) std::rethrow_exception(speicherFehler);
    if (abgebrochen || !leserFertig) return ergebnis(HilfsArt::Abgebrochen, QStringLiteral("das Lesen wurde abgebrochen"));
    if (leseFehler) std::rethrow_exception(leseFehler);
    return ergebnis(HilfsArt::Ok, QString());
}

}  // namespace

HilfsErgebnis ImHintergrundLesen(const QString& text, const std::function<void(Lieferung&)>& lesen,
                                 const std::function<bool(Zeilenstueck&)>& speichern)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app && QThread::currentThread() == app->thread()) return imHintergrundWarten(text, lesen, speichern);
    Durchreichen d(speichern);
    lesen(d);
    return ergebnis(HilfsArt::Ok, QString());
}

namespace {

QString keineGewoehnliche(mode_t art)
{
    if (S_ISDIR(art)) return QStringLiteral("es ist ein Ordner");
    if (S_ISFIFO(art)) return QStringLiteral("es ist eine benannte Pipe, keine gewöhnliche Datei");
    if (S_ISCHR(art) || S_ISBLK(art)) return QStringLiteral("es ist ein Gerät, keine gewöhnliche Datei");
    if (S_ISSOCK(art)) return QStringLiteral("es ist ein Socket, keine gewöhnliche Datei");
    return QStringLiteral("es ist keine gewöhnliche Datei");
}

}  // namespace

QString KeineGewoehnlicheDatei(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode)) return QString();
    return keineGewoehnliche(st.st_mode);
}

QString DateiOeffnen(QFile& f, const QString& path)
{
    // Opened without waiting (a pipe opens at once that way) and looked at
    // before a byte is read; then read as usual.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return QStringLiteral("sie wurde nicht gefunden");
        if (errno == EACCES) return QStringLiteral("keine Leserechte");
        return QStringLiteral("sie lässt sich nicht öffnen");
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return keineGewoehnliche(st.st_mode);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QStringLiteral("sie lässt sich nicht öffnen");
    }
    return QString();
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
