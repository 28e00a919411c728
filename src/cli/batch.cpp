// The batch's own job: its input opened and read, the subcommand's options
// declared once and bound to each loan's values, and the loans answered; the
// --jobs pipeline that answers them at once is in cli/batch_pipeline.
#include "cli/batch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <span>

#include "cli/batch_count.h"
#include "cli/batch_pipeline.h"
#include "cli/batch_reader.h"
#include "cli/batch_sink.h"
#include "cli/csv_rows.h"
#include "cli/execute.h"
#include "cli/fd_input.h"
#include "cli/json_object.h"
#include "cli/options.h"
#include "cli/say.h"
#include "cli/subcommand.h"
#include "cli/usage_error.h"

namespace cli {

namespace {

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

// What is said of a column or member `key` that names none of `s`'s options,
// with the one it may have meant.
std::string no_option(std::string_view key, const Subcommand& s) {
    Options o;
    const Compute unused = s.declare(o, {*values::Date::from_ymd(2000, 1, 1)});
    std::vector<std::string> names;
    for (const OptionEntry& entry : o.entries()) names.push_back(entry.name.substr(2));
    return "'" + std::string(key) + "' names no option of " + std::string(s.name) +
           did_you_mean(std::string(key), names);
}

// A value each option that every loan must give takes, for the one loan that
// shows an empty input's header row.
std::optional<std::string> sample_value(const OptionEntry& entry) {
    static constexpr std::pair<std::string_view, std::string_view> kSamples[] = {
        {"--amount", "100000"}, {"--rate", "8"},   {"--term", "360"},
        {"--payment", "1000"},  {"--paid", "12"},  {"--extra", "100"},
        {"--days", "30"},
    };
    for (const auto& [name, value] : kSamples)
        if (entry.name == name) return std::string(value);
    if (entry.required && entry.kind == OptionEntry::Kind::number && entry.rule)
        return std::to_string(static_cast<long long>(entry.rule->high));
    return std::nullopt;
}

// A subcommand's options declared once and bound to one loan's values after
// another: before each loan every target is set back to what it held once
// the command line's shared values were in.
class LoanForm {
  public:
    LoanForm(const BatchRun& s, const Context& context) : s_(s) {
        compute_ = s.subcommand->declare(options_, context);
        const std::vector<OptionEntry>& entries = options_.entries();
        names_.reserve(entries.size());
        for (const OptionEntry& entry : entries) names_.push_back(std::string_view(entry.name).substr(2));
        given_.assign(entries.size(), 0);
        for (const BatchField& field : s.shared) take(field);
        shared_given_ = given_;
        saved_.resize(entries.size());
        for (std::size_t k = 0; k < entries.size(); ++k) {
            save(entries[k], saved_[k]);
            if (entries[k].required) required_.push_back(k);
        }
        taken_.clear();
    }
    LoanForm(const LoanForm&) = delete;
    LoanForm& operator=(const LoanForm&) = delete;

    // One loan computed as its own command line would compute it: its values
    // stored through the same checks, the required ones asked for.
    Result answer(const std::vector<BatchField>& fields) {
        const std::vector<OptionEntry>& entries = options_.entries();
        // Only what the last loan's fields stored differs from the shared values.
        for (const std::size_t k : taken_) {
            restore(entries[k], saved_[k]);
            given_[k] = shared_given_[k];
        }
        taken_.clear();
        for (std::size_t place = 0; place < fields.size(); ++place) take(fields[place], place);
        for (const std::size_t k : required_)
            if (!given_[k]) throw UsageError(missing(entries[k]));
        return compute_(false);
    }

    // The header row of a loan made up of sample values (none when the
    // subcommand refuses them): an input without loans still shows it.
    std::optional<Result> sample() {
        const std::vector<OptionEntry>& entries = options_.entries();
        std::vector<BatchField> fields;
        std::vector<BatchField> optional;  // samples of options that may be left out
        for (std::size_t k = 0; k < entries.size(); ++k) {
            if (shared_given_[k]) continue;
            auto value = sample_value(entries[k]);
            if (!value && entries[k].required) return std::nullopt;
            if (value)
                (entries[k].required ? fields : optional)
                    .emplace_back(std::string(names_[k]), std::move(*value));
        }
        // The options that must be given alone, then with one of the others
        // (one of --rate or --payment, of --to or --days).
        for (std::size_t extra = 0; extra <= optional.size(); ++extra) {
            std::vector<BatchField> loan = fields;
            if (extra > 0) loan.push_back(optional[extra - 1]);
            try {
                return answer(loan);
            } catch (const std::exception&) {
            }
        }
        return std::nullopt;
    }

  private:
    // What a target held, for each kind of target.
    struct Saved {
        double number = 0;
        std::optional<double> maybe_number;
        values::Date date;
        std::optional<values::Date> maybe_date;
        bool flag = false;
        std::size_t choice = 0;
        std::string file;
        std::vector<std::string> texts;
        bool named = false;
    };

    static void save(const OptionEntry& e, Saved& s) {
        if (e.number) s.number = *e.number;
        if (e.maybe_number) s.maybe_number = *e.maybe_number;
        if (e.date) s.date = *e.date;
        if (e.maybe_date) s.maybe_date = *e.maybe_date;
        if (e.flag) s.flag = *e.flag;
        if (e.choice) s.choice = *e.choice;
        if (e.file) s.file = *e.file;
        if (e.texts) s.texts = *e.texts;
        if (e.named) s.named = *e.named;
    }
    static void restore(const OptionEntry& e, const Saved& s) {
        if (e.number) *e.number = s.number;
        if (e.maybe_number) *e.maybe_number = s.maybe_number;
        if (e.date) *e.date = s.date;
        if (e.maybe_date) *e.maybe_date = s.maybe_date;
        if (e.flag) *e.flag = s.flag;
        if (e.choice) *e.choice = s.choice;
        if (e.file) *e.file = s.file;
        if (e.texts) *e.texts = s.texts;
        if (e.named) *e.named = s.named;
    }

    // The option a field names: the one the field in the same place named
    // last time, or found by name; none for the --id column.
    std::optional<std::size_t> option_of(const BatchField& field, std::size_t place) {
        constexpr std::size_t kNone = static_cast<std::size_t>(-1);
        if (place < places_.size() && places_[place] < names_.size() &&
            names_[places_[place]] == field.first)
            return places_[place];
        const auto it = std::find(names_.begin(), names_.end(), field.first);
        if (it == names_.end()) {
            // The --id column is carried, not an option.
            if (field.first == s_.options.id) return std::nullopt;
            throw UsageError(no_option(field.first, *s_.subcommand));
        }
        const auto k = static_cast<std::size_t>(it - names_.begin());
        if (place != kNone) {
            if (place >= places_.size()) places_.resize(place + 1, names_.size());
            places_[place] = k;
        }
        return k;
    }

    void take(const BatchField& field, std::size_t place = static_cast<std::size_t>(-1)) {
        const auto option = option_of(field, place);
        if (!option) return;
        const std::size_t k = *option;
        const OptionEntry& entry = options_.entries()[k];
        taken_.push_back(k);
        // A column of it, even an empty one, shows what it belongs with.
        if (entry.named) *entry.named = true;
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
        if (entry.kind == OptionEntry::Kind::number) {
            // Read once, checked and stored as the command line stores it.
            const auto value = parse_number(field.second, *entry.rule);
            if (!value) throw UsageError(*refusal(entry, field.second));
            if (entry.number) *entry.number = *value;
            if (entry.maybe_number) *entry.maybe_number = *value;
        } else if (entry.kind == OptionEntry::Kind::date) {
            const auto date = parse_date(field.second);
            if (!date) throw UsageError(*refusal(entry, field.second));
            if (entry.date) *entry.date = *date;
            if (entry.maybe_date) *entry.maybe_date = *date;
        } else {
            if (auto refused = refusal(entry, field.second)) throw UsageError(*refused);
            store(entry, field.second);
        }
        given_[k] = 1;
    }

    const BatchRun& s_;
    Options options_;
    Compute compute_;
    std::vector<std::string_view> names_;  // the options' names without dashes
    std::vector<std::size_t> places_;      // the option of each place's field last time
    std::vector<Saved> saved_;
    std::vector<std::size_t> taken_;  // the options a loan's fields may have stored
    std::vector<std::size_t> required_;  // the options every loan must give
    std::vector<char> given_, shared_given_;  // 1: given
};

// A CSV's one header row, and its keys (the lead's left out) that each
// loan's are held to.
struct CsvHeader {
    std::string text;
    CsvKeys keys;
};

// Answers loans into Answers: one header for a CSV, refusals named by where
// the line stands.
class Answerer {
  public:
    Answerer(const BatchRun& s, std::string_view input)
        : s_(s), json_(s.options.format == kBatchJson), input_(input) {}

    bool json() const { return json_; }

    // The lead column's name: "loan", or the --id column's.
    std::string_view lead_key() const {
        return s_.options.id.empty() ? std::string_view("loan") : std::string_view(s_.options.id);
    }

    // Answers one loan into `a`. A CSV has one header: a loan whose columns
    // differ from `header`'s is refused; while `header` is empty, the loan
    // answered gives it.
    void answer(LoanForm& form, const BatchRecord& record, long long number, Answers& a,
                CsvHeader& header) const {
        std::string why = record.refused;
        if (why.empty()) {
            try {
                char buf[24];
                std::string id;
                std::string_view value(buf, std::to_chars(buf, buf + sizeof buf, number).ptr);
                if (!s_.options.id.empty()) {
                    const auto it =
                        std::find_if(record.fields.begin(), record.fields.end(),
                                     [&](const BatchField& f) { return f.first == s_.options.id; });
                    if (it == record.fields.end())
                        throw UsageError("no \"" + s_.options.id + "\" for --id");
                    if (json_)
                        json_string(id, it->second);
                    else
                        id = it->second;
                    value = id;
                }
                const Result r = form.answer(record.fields);
                const LeadColumn lead{lead_key(), value};
                if (json_) {
                    json_object(a.out, r, &lead, true);
                    ++a.answered;
                    return;
                }
                if (header.text.empty()) {
                    csv_header(header.text, r, &lead);
                    header.keys.take(r);
                } else if (!header.keys.same(r)) {
                    std::string own;
                    csv_header(own, r, &lead);
                    throw UsageError("its columns are not those of the first loan answered: " +
                                     own.substr(0, own.size() - 2));
                }
                csv_rows(a.out, r, &lead);
                ++a.answered;
                return;
            } catch (const UsageError& e) {
                why = e.message();
            } catch (const std::exception& e) {
                why = e.what();
            }
        }
        a.refused = true;
        // "loans.csv:3: " of a named file, as compilers name a line;
        // "line 3: " of standard input.
        a.err += input_ == "-" ? std::string("line ") : std::string(input_) + ":";
        a.err += std::to_string(record.line);
        a.err += ": ";
        a.err += escaped(why);
        a.err += '\n';
    }

  private:
    const BatchRun& s_;
    bool json_;
    std::string_view input_;
};

// One job's answering of slices of loans: its own form, and its own copy of
// the CSV's header that each loan's columns are held to.
class SliceJob {
  public:
    SliceJob(const BatchRun& s, const Context& context, const BatchReader& reader,
             const Answerer& answerer, const CsvHeader& header)
        : form_(s, context), header_(header), reader_(reader), answerer_(answerer) {}

    void answer(std::span<const Loan> loans, Answers& a) {
        for (const Loan& loan : loans) {
            reader_.parse(loan.line, record_, cells_);
            answerer_.answer(form_, record_, loan.number, a, header_);
        }
    }

  private:
    LoanForm form_;
    CsvHeader header_;
    BatchRecord record_;
    std::vector<std::string> cells_;
    const BatchReader& reader_;
    const Answerer& answerer_;
};

// The input named by --input: an input stream over the file's descriptor.
class InputFile {
  public:
    explicit InputFile(const std::string& name) : fd_(::open(name.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        bytes_ = std::make_unique<FdInput>(fd_);
        stream_ = std::make_unique<std::istream>(bytes_.get());
    }
    ~InputFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    std::istream* stream() const { return stream_.get(); }
    int error() const { return error_; }

  private:
    int fd_;
    int error_ = 0;
    std::unique_ptr<FdInput> bytes_;
    std::unique_ptr<std::istream> stream_;
};

// The refusal of a --number-from that numbers the input's last loans past
// the last number.
std::string past_last_number(double from, const std::string& input, unsigned long long room) {
    return "--number-from " + std::to_string(static_cast<long long>(from)) + ": " + input +
           " holds more than " + std::to_string(room) + (room == 1 ? " loan" : " loans") +
           ", and no loan is numbered after 999999999999999; give a smaller --number-from";
}

}  // namespace

int run_batch(const BatchRun& s, const Io& io) {
    const std::string& input = s.options.input;
    const bool named = input != "-";
    const std::string input_name = named ? input : std::string("standard input");

    std::optional<InputFile> file;
    std::istream* in = io.in;
    if (named) {
        file.emplace(input);
        if (!file->stream()) {
            say(io, kBatchName, "cannot open " + input + ": " + std::strerror(file->error()));
            return kNotRead;
        }
        in = file->stream();
    }
    if (!in) {
        say(io, kBatchName, "cannot read standard input: no standard input");
        return kNotRead;
    }

    const auto& options = s.fields;
    const std::string& id = s.options.id;
    const BatchReader::KeyCheck check = [&](std::string_view key) -> std::optional<std::string> {
        const bool known = key == id || std::find(options.begin(), options.end(), key) != options.end();
        if (known) return std::nullopt;
        return no_option(key, *s.subcommand);
    };
    // Numbers past the last a loan takes: refused before the run where the
    // loans can be counted first (a file); a stream's run stops at the first
    // loan that would pass it (below). With --id no number is shown.
    const auto room = static_cast<unsigned long long>(kLastLoanNumber - s.options.number_from + 1);
    if (id.empty() && holds_more_loans_than(*in, check, id, room).value_or(false)) {
        say(io, kBatchName, past_last_number(s.options.number_from, input_name, room));
        return kUsage;
    }
    BatchReader reader(*in, check);
    if (!id.empty()) reader.require_column(id);

    BatchSink sink(s.options.output, io);
    if (!sink.ok()) {
        say(io, kBatchName, sink.error());
        return kNotWritten;
    }
    const Context context{io.today};
    const Answerer answerer(s, input);
    const auto jobs = static_cast<std::size_t>(s.options.jobs);
    auto number = static_cast<long long>(s.options.number_from);
    CsvHeader header;  // of the CSV, once the first loan is answered
    bool header_written = answerer.json();
    Tally tally;
    std::size_t loans = 0;

    std::size_t past_last = 0;  // the line of a stream's loan numbered past the last
    // A line off the input and its loan's number; false at the end, and at a
    // loan whose number would pass the last.
    auto next = [&](Loan& loan) {
        if (past_last != 0 || !reader.next_line(loan.line)) return false;
        if (loan.line.header) {
            loan.number = 0;
            return true;
        }
        if (id.empty() && static_cast<double>(number) > kLastLoanNumber) {
            past_last = loan.line.number;
            return false;
        }
        ++loans;
        loan.number = number++;
        return true;
    };

    // The first loans on this thread, until the CSV's header is known and a
    // loan's output seen; then reading, answering and writing at once.
    {
        LoanForm form(s, context);
        Answers a;
        Loan loan;
        BatchRecord record;
        std::vector<std::string> cells;
        bool more = true;
        double bytes_a_loan = 256;  // of output, as the first answered loan gives
        while ((more = next(loan))) {
            reader.parse(loan.line, record, cells);
            answerer.answer(form, record, loan.number, a, header);
            if (!header_written && !header.text.empty()) {
                sink.write(header.text);
                header_written = true;
            }
            const bool answered = a.answered > 0;
            if (answered) bytes_a_loan = std::max(1.0, static_cast<double>(a.out.size()));
            put(a, sink, io, tally);
            if (!sink.ok() || (header_written && answered)) break;
        }
        if (more && sink.ok()) {
            // Each job answers with its own form and its own copy of the header.
            const MakeJob job = [&]() -> AnswerLoans {
                auto own = std::make_shared<SliceJob>(s, context, reader, answerer, header);
                return [own](std::span<const Loan> slice, Answers& out) { own->answer(slice, out); };
            };
            const Tally more_tally = run_pipeline(jobs, next, job, sink, io, bytes_a_loan);
            tally.answered += more_tally.answered;
            tally.refused = tally.refused || more_tally.refused;
        } else if (loans == 0 && !tally.refused && !header_written) {
            // No loan at all: the CSV still has its header row.
            if (auto r = form.sample()) {
                char buf[24];
                const LeadColumn lead{answerer.lead_key(),
                                      std::string_view(buf, std::to_chars(buf, buf + sizeof buf, 1).ptr)};
                csv_header(header.text, *r, &lead);
                sink.write(header.text);
            }
        }
    }

    if (reader.failed()) {
        sink.abandon();
        const auto* bytes = dynamic_cast<const FdInput*>(in->rdbuf());
        const int error = bytes ? bytes->error() : 0;
        say(io, kBatchName,
            "cannot read " + input_name + (error != 0 ? std::string(": ") + std::strerror(error) : ""));
        return kNotRead;
    }
    if (!sink.ok()) {
        sink.abandon();
        say(io, kBatchName, sink.error());
        return kNotWritten;
    }
    // A stream's run without its loans from the one past the last number
    // replaces nothing.
    if (past_last != 0) {
        sink.abandon();
        io.err << (named ? input + ":" : std::string("line ")) << past_last
               << ": its number would come after 999999999999999, the last a loan takes; the run "
                  "stops here\n";
        return kUsage;
    }
    // A batch that answered nothing it was given replaces nothing.
    if (tally.refused && tally.answered == 0) {
        sink.abandon();
        return kUsage;
    }
    if (!sink.finish()) {
        say(io, kBatchName, sink.error());
        return kNotWritten;
    }
    return tally.refused ? kUsage : kDone;
}

}  // namespace cli
