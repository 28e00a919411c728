/*
 * Runs one subcommand from its parsed options to an exit status: it computes the result, renders
 * it to bytes in memory, then writes them to the -o file or to standard output. execute_with turns
 * the common options into a Destination and hands over to execute. Since rendering is finished
 * before writing starts, a failure in computing or rendering leaves the destination untouched.
 * Usage errors end in refuse, which adds the hint to --help; other failures are said without it
 * and return kNotWritten.
 */
#include "cli/execute.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "cli/chart_schedule.h"
#include "cli/say.h"
#include "cli/usage_error.h"
#include "platform/atomic_file.h"
#include "writers/xlsx_writer.h"

namespace cli {

int refuse(const Io& io, std::string_view command, std::string_view message) {
    say(io, command, message);
    io.err << "Try '" << speaker(command) << " --help' for more information.\n";
    return kUsage;
}

namespace {

// The schedule --chart draws: the subcommand's table, asked for as the
// report asks for it.
values::Schedule chart_schedule(std::string_view name, const Format& format,
                                const Compute& compute) {
    if (format.name != "text")
        throw UsageError("--chart: the charts are drawn in the text format only; give "
                         "--format text");
    // A second computation, with the table asked for: the result being rendered was computed with
    // the format's own `of_table` and may have no table.
    const Result full = compute(true);
    for (const ResultTable& t : full.tables)
        if (auto s = schedule_of(t)) return *s;
    throw UsageError("--chart: " + std::string(name) + " has no amortization schedule to chart");
}

}  // namespace

int execute(std::string_view name, const Compute& compute, const Destination& to, const Io& io) {
    std::string bytes;
    try {
        const Format& format = *to.format;
        // Tested before computing, so a refusal costs no calculation. It applies only to standard
        // output on a terminal; a pipe or an -o file takes the same format.
        if (!format.not_to_terminal.empty() && !to.to_file && io.out_is_terminal)
            throw UsageError("--format " + std::string(format.name) + ": " +
                             std::string(format.not_to_terminal));
        Result result = compute(format.of_table);
        if (to.chart) result.chart = chart_schedule(name, format, compute);
        bytes = format.render(result);
    } catch (const UsageError& e) {
        return refuse(io, name, e.what());
    } catch (const writers::WorkbookFileError& e) {
        // A file-size limit holds for the output as for the workbook's own
        // file: said of the output, as every other format says it.
        if (e.error() != EFBIG) say(io, name, e.what());
        else if (to.to_file) say(io, name, "cannot write " + to.file + ": " + std::strerror(EFBIG));
        else say(io, name, cannot_write_standard_output(EFBIG));
        return kNotWritten;
    } catch (const std::runtime_error& e) {
        // A file format whose library could not make the file: nothing is
        // written.
        say(io, name, e.what());
        return kNotWritten;
    }

    if (to.to_file) {
        std::string error;
        if (!platform::write_file_whole(to.file, bytes, error)) {
            say(io, name, error);
            return kNotWritten;
        }
        return kDone;
    }
    // Cleared so that the errno reported below comes from this write and not from an earlier call.
    errno = 0;
    io.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Without the flush, a full disk could show up only after kDone had been returned.
    io.out.flush();
    if (!io.out) {
        say(io, name, cannot_write_standard_output(errno));
        return kNotWritten;
    }
    return kDone;
}

int execute_with(const Subcommand& s, const Compute& compute, const CommonOptions& common,
                 const Io& io) {
    if (common.chart && !charts(s))
        return refuse(io, s.name,
                      "--chart: " + std::string(s.name) + " has no amortization schedule to chart");
    // An output of "-" means standard output; `file` then still holds "-", but is not read as a
    // path because `to_file` is false.
    return execute(s.name, compute,
                   {.format = formats_of(s)[common.format],
                    .to_file = common.output != "-",
                    .file = common.output,
                    .chart = common.chart},
                   io);
}

}  // namespace cli
