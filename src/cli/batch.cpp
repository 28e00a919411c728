#include "cli/batch.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <optional>

#include "cli/batch_reader.h"
#include "cli/csv_rows.h"
#include "cli/execute.h"
#include "cli/job_pool.h"
#include "cli/json_object.h"
#include "cli/options.h"
#include "cli/say.h"
#include "cli/subcommand.h"
#include "cli/usage_error.h"
#include "platform/atomic_file.h"

namespace cli {

namespace {

// Loans a thread answers before the output is written: bounds the memory.
constexpr std::size_t kSlice = 64;

// What one slice of loans gave: its output, the header of its first answered
// loan, and its refusals for standard error.
struct Answers {
    std::string out;
    std::string header;
    std::string err;
    bool refused = false;
};

struct Loan {
    BatchRecord record;
    long long number = 0;
};

bool flag_value(std::string_view v, bool& on) {
    if (v == "true" || v == "1" || v == "yes") {
        on = true;
        return true;
    }
    if (v.empty() || v == "false" || v == "0" || v == "no") {
        on = false;
        return true;
    }
    return false;
}

// What is said of a column or member `key` that names none of `s`'s options.
std::string no_option(std::string_view key, const Subcommand& s) {
    return "'" + std::string(key) + "' names no option of " + std::string(s.name);
}

// One loan computed as its own command line would compute it: the
// subcommand's options declared afresh, the shared values and then the
// loan's stored through the same checks, the required ones asked for.
Result compute_loan(const BatchRun& s, const Context& context, const std::vector<BatchField>& fields) {
    Options o;
    const Compute compute = s.subcommand->declare(o, context);
    const std::vector<OptionEntry>& entries = o.entries();
    std::vector<bool> given(entries.size(), false);
    auto take = [&](const BatchField& field) {
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const OptionEntry& entry) {
            return std::string_view(entry.name).substr(2) == field.first;
        });
        if (it == entries.end())
            throw UsageError(no_option(field.first, *s.subcommand));
        const OptionEntry& entry = *it;
        if (entry.kind == OptionEntry::Kind::flag) {
            bool on = false;
            if (!flag_value(field.second, on))
                throw UsageError(entry.name + ": '" + field.second +
                                 "' is not accepted; it takes true or false");
            *entry.flag = on;
            return;
        }
        // An empty value gives none: the option is left out.
        if (field.second.empty()) return;
        if (auto refused = refusal(entry, field.second)) throw UsageError(*refused);
        store(entry, field.second);
        given[static_cast<std::size_t>(it - entries.begin())] = true;
    };
    for (const BatchField& field : s.shared) take(field);
    for (const BatchField& field : fields) take(field);
    for (std::size_t k = 0; k < entries.size(); ++k)
        if (entries[k].required && !given[k]) throw UsageError(missing(entries[k]));
    return compute(false);
}

class Answerer {
  public:
    Answerer(const BatchRun& s, const Context& context)
        : s_(s), json_(s.options.format == kBatchJson), context_(context) {}

    // Answers one loan into `a`. A CSV has one header: a loan whose columns
    // differ from `expected` (or, before any is known, from the first loan
    // answered into `a`) is refused.
    void answer(const Loan& loan, Answers& a, const std::string* expected) const {
        std::string why = loan.record.refused;
        if (why.empty()) {
            try {
                const Result r = compute_loan(s_, context_, loan.record.fields);
                char buf[24];
                const LeadColumn lead{
                    "loan",
                    std::string_view(buf, std::to_chars(buf, buf + sizeof buf, loan.number).ptr)};
                if (json_) {
                    json_object(a.out, r, &lead, true);
                    return;
                }
                std::string header;
                csv_header(header, r, &lead);
                if (!expected && a.header.empty()) a.header = header;
                if (header == (expected ? *expected : a.header)) {
                    csv_rows(a.out, r, &lead);
                    return;
                }
                why = "its columns are not those of the first loan answered: " +
                      header.substr(0, header.size() - 2);
            } catch (const std::exception& e) {
                why = e.what();
            }
        }
        a.refused = true;
        a.err += "line " + std::to_string(loan.record.line) + ": " + escaped(why) + "\n";
    }

  private:
    const BatchRun& s_;
    bool json_;
    const Context& context_;
};

// Where the output goes: standard output as it comes, or a file whole.
class Sink {
  public:
    Sink(const std::string& output, const Io& io) : io_(io), to_file_(output != "-") {
        if (to_file_ && !file_.open(output)) failed_ = true;
    }
    bool write(std::string_view bytes) {
        if (failed_ || bytes.empty()) return !failed_;
        if (to_file_) {
            failed_ = !file_.write(bytes);
        } else {
            errno = 0;
            io_.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            failed_ = !io_.out;
            if (failed_) errno_ = errno;
        }
        return !failed_;
    }
    bool finish() {
        if (failed_) return false;
        if (to_file_) return file_.commit();
        errno = 0;
        io_.out.flush();
        if (!io_.out) errno_ = errno;
        return static_cast<bool>(io_.out);
    }
    std::string error() const {
        if (to_file_) return file_.error();
        return cannot_write_standard_output(errno_);
    }

  private:
    const Io& io_;
    bool to_file_;
    bool failed_ = false;
    int errno_ = 0;  // why standard output failed, when the system said
    platform::AtomicFile file_;
};

}  // namespace

int run_batch(const BatchRun& s, const Io& io) {
    const std::string& input = s.options.input;

    std::ifstream file;
    std::istream* in = io.in;
    if (input != "-") {
        file.open(input, std::ios::binary);
        if (!file) return refuse(io, kBatchName, "--input: cannot open " + input);
        in = &file;
    }
    if (!in) return refuse(io, kBatchName, "no standard input to read");

    const auto& options = s.fields;
    BatchReader reader(*in, [&](std::string_view key) -> std::optional<std::string> {
        const bool known = std::find(options.begin(), options.end(), key) != options.end();
        if (known) return std::nullopt;
        return no_option(key, *s.subcommand);
    });

    Sink sink(s.options.output, io);
    if (!sink.write("")) {
        say(io, kBatchName, sink.error());
        return kNotWritten;
    }
    const Context context{io.today};
    const Answerer answerer(s, context);
    const auto jobs = static_cast<std::size_t>(s.options.jobs);
    std::vector<Loan> loans(kSlice * jobs);
    std::vector<Answers> answers(jobs);
    JobPool pool(jobs);
    auto number = static_cast<long long>(s.options.number_from);
    bool header_written = s.options.format == kBatchJson;
    std::string header;  // of the CSV, once the first loan is answered
    bool refused = false;
    bool written = true;
    for (bool more = true; more && written;) {
        std::size_t count = 0;
        while (count < loans.size() && (more = reader.next(loans[count].record))) {
            loans[count].number = loans[count].record.line == 1 && !reader.json() &&
                                          !loans[count].record.refused.empty()
                                      ? 0
                                      : number++;
            ++count;
        }
        if (count == 0) break;
        auto clear = [](Answers& a) {
            a.out.clear();  // keeps its storage for the next chunk
            a.header.clear();
            a.err.clear();
            a.refused = false;
        };
        auto put = [&](Answers& a) {
            if (!header_written && !a.header.empty()) {
                header = a.header;
                written = sink.write(header);
                header_written = true;
            }
            written = written && sink.write(a.out);
            io.err << a.err;
            refused = refused || a.refused;
        };
        // Until the CSV's header is known, loans are answered one by one, in
        // order, up to the first that is answered.
        std::size_t begin = 0;
        if (!header_written) {
            clear(answers[0]);
            while (begin < count && answers[0].header.empty())
                answerer.answer(loans[begin++], answers[0], nullptr);
            put(answers[0]);
        }
        const std::size_t left = count - begin;
        const std::size_t used = std::min(jobs, (left + kSlice - 1) / kSlice);
        const std::size_t slice = used == 0 ? 0 : (left + used - 1) / used;
        auto work = [&](std::size_t job) {
            Answers& a = answers[job];
            clear(a);
            const std::size_t from = begin + job * slice;
            for (std::size_t i = from; i < std::min(count, from + slice); ++i)
                answerer.answer(loans[i], a, header_written ? &header : nullptr);
        };
        pool.run(used, work);
        for (std::size_t job = 0; job < used && written; ++job) put(answers[job]);
    }
    if (reader.failed()) {
        say(io, kBatchName,
            "cannot read " + (input == "-" ? std::string("standard input") : input));
        return kNotWritten;
    }
    if (!written || !sink.finish()) {
        say(io, kBatchName, sink.error());
        return kNotWritten;
    }
    return refused ? kUsage : kDone;
}

}  // namespace cli
