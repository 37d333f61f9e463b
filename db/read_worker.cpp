#include "db/read_worker.h"

#include "db/errors.h"

#include <exception>

void TReadJobs::Cancel(quint64 job)
{
    quint64 seen = FCancelledUpTo.load();
    while (seen < job && !FCancelledUpTo.compare_exchange_weak(seen, job)) {
    }
    FStop.store(true);
    // The statement under way stops at once; the flag stops those after it.
    TDbSession session;
    {
        const std::lock_guard<std::mutex> lock(FSessionLock);
        session = FSession;
    }
    session.Interrupt();
}

void TReadJobs::Run(quint64 job, const TDbSession &session, const std::function<void()> &read,
                    const std::function<void(const QString &message, bool cancelled)> &failed)
{
    // Cleared first and set again when the job was cancelled meanwhile, so
    // that a cancel between the two is never lost.
    FStop.store(false);
    if (job <= FCancelledUpTo.load())
        FStop.store(true);
    const ReadCancel::TThreadFlag flag(FStop);
    {
        const std::lock_guard<std::mutex> lock(FSessionLock);
        FSession = session;
    }
    try {
        if (ReadCancel::Requested())
            throw EHartlynError(ReadCancel::Message());
        read();
    } catch (const EHartlynError &e) {
        failed(e.Message(), ReadCancel::Requested());
    } catch (const std::exception &e) {
        failed(QString::fromUtf8(e.what()), false);
    }
}
