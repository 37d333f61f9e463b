#include "db/read_worker.h"

#include "db/errors.h"

#include <exception>

void TReadJobs::Cancel(quint64 job)
{
    FStop.Cancel(job);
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
    const ReadCancel::TThreadFlag flag(FStop.Begin(job));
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
