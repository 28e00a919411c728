// A batch's loans answered by --jobs jobs at once: what answers a slice of
// loans, what hands out the next loan, and what their answers come to.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>

#include "cli/batch_reader.h"
#include "cli/batch_sink.h"
#include "cli/cli.h"

namespace cli {

// What some loans gave: their output, their refusals for standard error, and
// how many were answered and refused.
struct Answers {
    std::string out;
    std::string err;
    std::size_t answered = 0;
    bool refused = false;

    void clear() {
        out.clear();  // keeps its storage for the next loans
        err.clear();
        answered = 0;
        refused = false;
    }
};

// A line of the input and the number of its loan, handed out to be taken
// apart and answered.
struct Loan {
    BatchLine line;
    long long number = 0;
};

// What the whole batch came to.
struct Tally {
    std::size_t answered = 0;
    bool refused = false;

    void add(const Answers& a) {
        answered += a.answered;
        refused = refused || a.refused;
    }
};

// Writes what `a` holds: its output to the sink, its refusals to standard
// error; then clears it.
void put(Answers& a, BatchSink& sink, const Io& io, Tally& tally);

// Answers loans in input order into what it is given: one job's, called on
// that job's thread alone.
using AnswerLoans = std::function<void(std::span<const Loan> loans, Answers& a)>;
// Makes one job's AnswerLoans, on that job's thread (jobs make theirs at once).
using MakeJob = std::function<AnswerLoans()>;
// Fills in the next line of the input and its loan's number; false at the end.
using NextLoan = std::function<bool(Loan& loan)>;

// Reads the loans `next` gives on this thread, has `jobs` jobs made by `job`
// answer them, and writes their answers to `sink` and `io` in input order, all
// at once; what they came to. `bytes_a_loan` is the output a loan is first
// thought to give.
Tally run_pipeline(std::size_t jobs, const NextLoan& next, const MakeJob& job, BatchSink& sink,
                   const Io& io, double bytes_a_loan);

}  // namespace cli
