#pragma once

// A window's worker, a QObject living on a thread of its own from the
// window's making to its end. Jobs go to it as queued calls, numbered; of
// its results, handed back by queued signals, only the last job's arrive,
// each run as a handler (an error goes to the error display). At the end
// the job under way stops, the thread ends and the worker goes with it.
//
// The worker W answers Cancel(job): it stops that job and every earlier
// one; its result signals carry the job as their first argument.

#include "ui/handler_runner.h"

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QThread>
#include <utility>

template <class W>
class TWorkerThread
{
public:
    explicit TWorkerThread(const QString &name, QThread::Priority priority = QThread::InheritPriority)
        : FWorker(new W)
    {
        FWorker->moveToThread(&FThread);
        QObject::connect(&FThread, &QThread::finished, FWorker, &QObject::deleteLater);
        FThread.setObjectName(name);
        FThread.start(priority);
    }

    ~TWorkerThread()
    {
        FWorker->Cancel(FJob);
        FThread.quit();
        FThread.wait();
    }

    TWorkerThread(const TWorkerThread &) = delete;
    TWorkerThread &operator=(const TWorkerThread &) = delete;

    // Hands the worker's signal back to handler, called with the signal's
    // arguments after the job on receiver's thread, for the last job only.
    template <class C, class... Args, class F>
    void OnResult(void (C::*signal)(quint64, Args...), QObject *receiver, F handler)
    {
        QObject::connect(
            FWorker, signal, receiver,
            [this, handler = std::move(handler)](quint64 job, Args... args) {
                if (job == FJob)
                    THandlerRunner::Run([&] { handler(args...); });
            },
            Qt::QueuedConnection);
    }

    // Starts the next job: call(worker, job) on the worker's thread. A job
    // under way goes on unless cancelled; its results no longer arrive.
    template <class F>
    quint64 Start(F call)
    {
        const quint64 job = ++FJob;
        QMetaObject::invokeMethod(
            FWorker, [worker = FWorker, job, call = std::move(call)] { call(*worker, job); }, Qt::QueuedConnection);
        return job;
    }

    // Stops the last job; the worker reports it stopped.
    void Cancel() { FWorker->Cancel(FJob); }
    // Stops the last job and drops its results, the report of its stop too.
    void Drop()
    {
        Cancel();
        ++FJob;
    }
    // The last job started (or dropped).
    quint64 Job() const { return FJob; }

private:
    QThread FThread;
    W *FWorker;
    quint64 FJob = 0;
};
