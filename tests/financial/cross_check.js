// The program's annuities against the npm package `financial` (numpy's
// financial functions): PMT, IPMT and PPMT against `payment` and its
// schedule, PV against `amount`, RATE against `rate`, NPER against
// `payback`, with payments in arrears and in advance and with a residual,
// monthly and at other frequencies and compounding.
// Usage: node cross_check.js PELVERIN NODE_MODULES
"use strict";
const { execFileSync } = require("child_process");
const path = require("path");
const [pelverin, modules] = process.argv.slice(2);
const f = require(path.join(modules, "financial"));

let passed = 0;
let failed = 0;
function check(what, got, want, tolerance) {
  // A cent shown is within half a cent of the figure, a half cent included.
  if (Math.abs(got - want) <= tolerance * (1 + 1e-9)) {
    passed++;
  } else {
    failed++;
    console.log(`FAIL ${what}: got ${got}, want ${want} (within ${tolerance})`);
  }
}
function answer(args) {
  return JSON.parse(execFileSync(pelverin, [...args, "--format", "json"], { encoding: "utf8" }));
}

// rate in percent a year, monthly payments.
const cases = [
  { amount: 30000, rate: 5, term: 36, residual: 12000, advance: true },
  { amount: 30000, rate: 5, term: 36, residual: 12000, advance: false },
  { amount: 250000, rate: 6.375, term: 360, residual: 0, advance: true },
  { amount: 18000, rate: 0, term: 48, residual: 3000, advance: false },
  { amount: 5000, rate: 399.99, term: 12, residual: 0, advance: false },
  { amount: 100000, rate: 8, term: 60, residual: 50000, advance: true },
];
for (const c of cases) {
  const i = c.rate / 1200;
  const when = c.advance ? f.PaymentDueTime.Begin : f.PaymentDueTime.End;
  const extra = [...(c.advance ? ["--in-advance"] : []), "--residual", String(c.residual)];
  const name = `${c.amount} at ${c.rate} % over ${c.term}${c.advance ? " in advance" : ""}, residual ${c.residual}`;
  const loan = ["--amount", String(c.amount), "--rate", String(c.rate), "--term", String(c.term)];
  const paid = answer(["payment", ...loan, ...extra, "--schedule"]);
  const pmt = -f.pmt(i, c.term, c.amount, -c.residual, when);
  check(`PMT of ${name}`, paid.figures.payment, pmt, 0.005);
  // Each row's interest and principal: IPMT and PPMT, to the cent shown.
  for (const row of paid.schedule) {
    const per = row.payment;
    check(`IPMT ${per} of ${name}`, row.interest, -f.ipmt(i, per, c.term, c.amount, -c.residual, when), 0.005);
    check(`PPMT ${per} of ${name}`, row.principal, -f.ppmt(i, per, c.term, c.amount, -c.residual, when), 0.005);
  }
  const given = Math.round(pmt * 100) / 100;
  const pv = f.pv(i, c.term, -given, -c.residual, when);
  const amount = answer(["amount", "--payment", String(given), "--rate", String(c.rate), "--term", String(c.term), ...extra]);
  check(`PV of ${name}`, amount.figures.amount, pv, 0.005);
  if (c.rate > 0) {
    const rate = answer(["rate", "--amount", String(c.amount), "--payment", String(given), "--term", String(c.term), ...extra]);
    check(`RATE of ${name}`, rate.figures.rate, f.rate(c.term, -given, c.amount, -c.residual, when, i, 1e-14, 500) * 1200, 1e-7);
  }
}
// NPER: the payback term is the first whole number of payments that repays
// the loan.
const paybacks = [
  [100000, 8, 1000, 0, false], [20000, 6.375, 450, 0, false], [5000, 0, 300, 0, false],
  [30000, 5, 600, 12000, true], [30000, 5, 600, 12000, false], [250000, 6.375, 2000, 50000, true],
];
for (const [amount, rate, payment, residual, advance] of paybacks) {
  const when = advance ? f.PaymentDueTime.Begin : f.PaymentDueTime.End;
  const nper = f.nper(rate / 1200, -payment, amount, -residual, when);
  const extra = [...(advance ? ["--in-advance"] : []), ...(residual ? ["--residual", String(residual)] : [])];
  const got = answer(["payback", "--amount", String(amount), "--rate", String(rate), "--payment", String(payment), ...extra]);
  check(`NPER of ${amount} at ${rate} % paying ${payment}${advance ? " in advance" : ""}, residual ${residual}`,
        got.figures.term, Math.ceil(nper - 1e-9), 0);
}
// The same functions at other frequencies (--per-year N: the rate / N a
// period) and compounded twice a year ((1 + r / 2)^(2 / N) - 1).
const frequencies = [
  { per: 4, amount: 30000, rate: 5, term: 12, residual: 12000, advance: true, compounding: "period" },
  { per: 26, amount: 250000, rate: 6.375, term: 650, residual: 0, advance: false, compounding: "period" },
  { per: 52, amount: 18000, rate: 9.5, term: 156, residual: 3000, advance: false, compounding: "period" },
  { per: 26, amount: 400000, rate: 5.5, term: 650, residual: 0, advance: false, compounding: "semiannual" },
];
for (const c of frequencies) {
  const i = c.compounding === "semiannual" ? Math.pow(1 + c.rate / 200, 2 / c.per) - 1 : c.rate / 100 / c.per;
  const when = c.advance ? f.PaymentDueTime.Begin : f.PaymentDueTime.End;
  const terms = ["--per-year", String(c.per), "--compounding", c.compounding,
                 ...(c.advance ? ["--in-advance"] : []), ...(c.residual ? ["--residual", String(c.residual)] : [])];
  const name = `${c.amount} at ${c.rate} % over ${c.term} of ${c.per} a year ${c.compounding}`;
  const pmt = -f.pmt(i, c.term, c.amount, -c.residual, when);
  const paid = answer(["payment", "--amount", String(c.amount), "--rate", String(c.rate), "--term", String(c.term), ...terms]);
  check(`PMT of ${name}`, paid.figures.payment, pmt, 0.005);
  const given = Math.round(pmt * 100) / 100;
  const amount = answer(["amount", "--payment", String(given), "--rate", String(c.rate), "--term", String(c.term), ...terms]);
  check(`PV of ${name}`, amount.figures.amount, f.pv(i, c.term, -given, -c.residual, when), 0.005);
  const rate = answer(["rate", "--amount", String(c.amount), "--payment", String(given), "--term", String(c.term), ...terms]);
  const solved = f.rate(c.term, -given, c.amount, -c.residual, when, i, 1e-14, 500);
  const nominal = c.compounding === "semiannual" ? 2 * (Math.pow(1 + solved, c.per / 2) - 1) : solved * c.per;
  check(`RATE of ${name}`, rate.figures.rate, nominal * 100, 1e-7);
  const desired = Math.ceil(pmt) + 1;
  const back = answer(["payback", "--amount", String(c.amount), "--rate", String(c.rate), "--payment", String(desired), ...terms]);
  check(`NPER of ${name} paying ${desired}`, back.figures.term, Math.ceil(f.nper(i, -desired, c.amount, -c.residual, when) - 1e-9), 0);
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
