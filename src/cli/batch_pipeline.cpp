// The --jobs pipeline of a batch: slices of loans handed out by the reading
// thread, answered by the jobs, and written in input order by a writer, with
// what is held at once bounded in bytes.
#include "cli/batch_pipeline.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace cli {

namespace {

// Bytes a batch holds at once in slices handed out, answered or waiting to
// be written (their lines and their answers): bounds its memory at any --jobs.
constexpr std::size_t kInFlight = 16 << 20;
// The output a slice of loans handed to one job aims at.
constexpr std::size_t kSliceBytes = 256 << 10;
// The most answered slices the writer puts out between two looks at the queue.
constexpr std::size_t kReadyAtOnce = 64;
// The answered slices the writer is woken for, unless reading waits for room
// or the input has ended.
constexpr std::size_t kWakeAt = 8;

// Loans handed out together, and what they gave. The bytes of its lines lie
// one after another in one buffer; it and its output keep their storage when
// the slice is used again (unless they grew large).
struct Slice {
    std::vector<Loan> loans;
    std::vector<std::size_t> starts;  // of each loan's line in `text`
    std::string text;
    std::size_t count = 0;
    Answers answers;

    Loan& add() {
        if (count == loans.size()) {
            loans.emplace_back();
            starts.emplace_back();
        }
        return loans[count++];
    }
    void take_back() { --count; }
    // Keeps the line of the loan last added, which views the reader's bytes.
    void keep_line() {
        starts[count - 1] = text.size();
        text.append(loans[count - 1].line.text);
    }
    // Points each loan's line at the slice's own bytes, to be handed out.
    void seal() {
        for (std::size_t i = 0; i < count; ++i)
            loans[i].line.text = std::string_view(text).substr(starts[i], loans[i].line.text.size());
    }
    std::size_t bytes() const { return text.size(); }
    void empty_out() {
        count = 0;
        text.clear();
        if (text.capacity() > 4 * kSliceBytes) std::string().swap(text);
        answers.clear();
        if (answers.out.capacity() > 4 * kSliceBytes) std::string().swap(answers.out);
    }
};

// The jobs of --jobs (one or many): this thread reads and hands out slices of
// loans sized by their cost, the jobs take them apart and answer them, and a
// writer puts their answers out in input order, all three at the same time.
// What is held at once is bounded in bytes.
class Pipeline {
  public:
    Pipeline(std::size_t jobs, const MakeJob& make_job, BatchSink& sink, const Io& io,
             double bytes_a_loan)
        : sink_(sink),
          io_(io),
          bytes_a_loan_(std::max(bytes_a_loan, 1.0)),
          first_guess_(std::max(bytes_a_loan, 1.0)),
          slice_bytes_(std::clamp(kInFlight / (4 * jobs), std::size_t{4} << 10, kSliceBytes)) {
        for (std::size_t j = 0; j < jobs; ++j)
            jobs_.emplace_back([this, &make_job] { work(make_job()); });
        writer_ = std::thread([this] { write(); });
    }
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;
    ~Pipeline() { finish(); }

    // A slice to fill: one that was written and is free again, or a new one.
    std::unique_ptr<Slice> slice() {
        std::lock_guard lock(mutex_);
        if (spare_.empty()) return std::make_unique<Slice>();
        auto loans = std::move(spare_.back());
        spare_.pop_back();
        return loans;
    }

    // The loans of a slice are worth handing out: their estimated output
    // reaches the slice's share.
    bool full(const Slice& loans) const { return estimate(loans) >= slice_bytes_; }

    // Hands out a slice; once the answers held reach the bound, waits until
    // the writer has put half of them out (rather than waking for each slice).
    // False once the output cannot be written (reading may stop).
    bool hand_out(std::unique_ptr<Slice> loans) {
        auto task = std::make_unique<Task>();
        loans->seal();
        task->bytes = estimate(*loans);
        task->loans = std::move(loans);
        std::unique_lock lock(mutex_);
        if (held_ >= kInFlight) {
            waiting_for_room_ = true;
            room_.wait(lock, [this] { return held_ <= kInFlight / 2 || order_.empty() || failed_; });
            waiting_for_room_ = false;
        }
        held_ += task->bytes;
        queue_.push_back(task.get());
        order_.push_back(std::move(task));
        const bool writing = !failed_;
        lock.unlock();
        work_.notify_one();
        return writing;
    }

    // Waits for every slice handed out to be written; what they came to.
    Tally finish() {
        if (writer_.joinable()) {
            {
                std::lock_guard lock(mutex_);
                closed_ = true;
            }
            work_.notify_all();
            done_.notify_all();
            for (std::thread& t : jobs_) t.join();
            writer_.join();
        }
        return tally_;
    }

  private:
    // What a slice costs while it is held: its lines, and its answers as
    // the loans so far make them.
    std::size_t estimate(const Slice& loans) const {
        const double a_loan = bytes_a_loan_.load(std::memory_order_relaxed);
        return loans.bytes() + static_cast<std::size_t>(static_cast<double>(loans.count) * a_loan);
    }

    // The writer has answers to put out, and enough of them to be woken
    // for (a wake-up costs about what writing a slice does): several slices,
    // or every slice handed out (no more will come until some are written).
    bool writable() const {
        if (order_.empty() || !order_.front()->done) return false;
        return answered_ >= kWakeAt || answered_ == order_.size() || closed_ || failed_;
    }

    struct Task {
        std::unique_ptr<Slice> loans;
        std::size_t bytes = 0;  // counted in held_
        bool done = false;
    };

    void work(const AnswerLoans& answer) {
        for (;;) {
            Task* task = nullptr;
            {
                std::unique_lock lock(mutex_);
                work_.wait(lock, [this] { return closed_ || !queue_.empty(); });
                if (queue_.empty()) return;
                task = queue_.front();
                queue_.pop_front();
            }
            answer(std::span<const Loan>(task->loans->loans.data(), task->loans->count),
                   task->loans->answers);
            {
                std::lock_guard lock(mutex_);
                // Held from now on: what the answers are, not what they were
                // thought to be.
                const std::size_t bytes = task->loans->answers.out.size() + task->loans->answers.err.size();
                held_ = held_ - task->bytes + bytes;
                task->bytes = bytes;
                task->done = true;
                ++answered_;
                if (!writable()) continue;
            }
            done_.notify_one();
        }
    }

    // Puts out the answered slices at the front, as many as are ready at
    // once, and gives them back to be filled again.
    void write() {
        std::vector<std::unique_ptr<Task>> ready;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                done_.wait(lock, [this] { return writable() || (closed_ && order_.empty()); });
                if (order_.empty()) return;
                while (!order_.empty() && order_.front()->done && ready.size() < kReadyAtOnce) {
                    ready.push_back(std::move(order_.front()));
                    order_.pop_front();
                    --answered_;
                }
            }
            std::size_t bytes = 0;
            for (const auto& task : ready) bytes += task->loans->answers.out.size();
            sink_.ahead(bytes);
            for (const auto& task : ready) {
                // The cost of a loan as the loans written so far tell it.
                written_bytes_ += static_cast<double>(task->loans->answers.out.size());
                written_loans_ += static_cast<double>(task->loans->count);
                put(task->loans->answers, sink_, io_, tally_);
            }
            bytes_a_loan_.store(std::max(1.0, (written_bytes_ + first_guess_) / (written_loans_ + 1)),
                                std::memory_order_relaxed);
            bool room = false;
            {
                std::lock_guard lock(mutex_);
                for (auto& task : ready) {
                    held_ -= task->bytes;
                    task->loans->empty_out();
                    spare_.push_back(std::move(task->loans));
                }
                failed_ = !sink_.ok();
                room = waiting_for_room_ && (held_ <= kInFlight / 2 || order_.empty() || failed_);
            }
            ready.clear();
            if (room) room_.notify_one();
        }
    }

    BatchSink& sink_;
    const Io& io_;
    // The output bytes a loan is thought to give, from the first loan and
    // then from the loans written (the writer's).
    std::atomic<double> bytes_a_loan_;
    const double first_guess_;
    double written_bytes_ = 0, written_loans_ = 0;
    const std::size_t slice_bytes_;

    std::mutex mutex_;
    std::condition_variable work_, done_, room_;
    std::deque<Task*> queue_;                   // handed out, not yet taken by a job
    std::deque<std::unique_ptr<Task>> order_;   // handed out, not yet written, in input order
    std::vector<std::unique_ptr<Slice>> spare_;
    std::size_t held_ = 0;
    std::size_t answered_ = 0;  // slices answered, not yet taken by the writer
    bool waiting_for_room_ = false;  // the reading thread, for held_ to fall
    bool closed_ = false;
    bool failed_ = false;
    Tally tally_;  // the writer's
    std::vector<std::thread> jobs_;
    std::thread writer_;
};

}  // namespace

void put(Answers& a, BatchSink& sink, const Io& io, Tally& tally) {
    sink.write(a.out);
    io.err << a.err;
    tally.add(a);
    a.clear();
}

Tally run_pipeline(std::size_t jobs, const NextLoan& next, const MakeJob& job, BatchSink& sink,
                   const Io& io, double bytes_a_loan) {
    Pipeline pipeline(jobs, job, sink, io, bytes_a_loan);
    auto slice = pipeline.slice();
    bool writing = true;
    while (writing && next(slice->add())) {
        slice->keep_line();
        if (pipeline.full(*slice)) {
            writing = pipeline.hand_out(std::move(slice));
            slice = pipeline.slice();
        }
    }
    if (writing) slice->take_back();  // the line that was not there
    if (slice->count > 0) pipeline.hand_out(std::move(slice));
    return pipeline.finish();
}

}  // namespace cli
