// The yardstick of `make bench`: the amortization schedules of a batch input
// (CSV with amount,rate,term,first) built and written as CSV in one node
// process with the `financial` package, the rows `pelverin batch payment
// --schedule` writes. Usage: node schedules.js INPUT.csv > OUTPUT.csv
'use strict';
const fs = require('fs');
const { pmt } = require('financial');

const lines = fs.readFileSync(process.argv[2], 'utf8').split('\n');
const out = [];
let size = 0;
const flush = () => { fs.writeSync(1, out.join('')); out.length = 0; size = 0; };
const push = (s) => { out.push(s); size += s.length; if (size > 1 << 20) flush(); };

const leap = (y) => (y % 4 === 0 && y % 100 !== 0) || y % 400 === 0;
const pad = (n) => (n < 10 ? '0' : '') + n;
const DAY = 86400000;

push('loan,loan_amount,loan_rate,loan_term,loan_first,loan_payment,loan_interest_paid,' +
     'loan_total_paid,payment,date,balance,principal,interest,accrued_interest,end_balance,' +
     'rate,extra\r\n');
let loan = 0;
for (let i = 1; i < lines.length; ++i) {
  const line = lines[i].trim();
  if (!line) continue;
  ++loan;
  const [amountText, rateText, termText, first] = line.split(',');
  const amount = Number(amountText), rate = Number(rateText) / 100, term = Number(termText);
  const payment = -pmt(rate / 12, term, amount);
  const [m, d, y] = first.split('/').map(Number);
  let date = Date.UTC(y, m - 1, d);
  let shortened = false;
  let balance = amount, accrued = 0;
  // Each row starts with the loan's inputs and figures, as pelverin's do.
  const lead = loan + ',' + amount.toFixed(2) + ',' + (rate * 100).toFixed(2) + ',' +
               term.toFixed(2) + ',' + y + '-' + pad(m) + '-' + pad(d) + ',' + payment.toFixed(2) +
               ',' + (payment * term - amount).toFixed(2) + ',' + (payment * term).toFixed(2) + ',';
  // Each row ends with its rate and its extra (none here).
  const rowEnd = ',' + (rate * 100).toFixed(2) + ',0.00\r\n';
  for (let n = 1; n <= Math.floor(term); ++n) {
    if (n > 1) {
      const t = new Date(date);
      const month = t.getUTCMonth() + 1, day = t.getUTCDate(), lp = leap(t.getUTCFullYear());
      let step;
      if ([3, 5, 7, 8, 10, 12].includes(month)) step = 31;
      else if ([4, 6, 9, 11].includes(month)) step = 30;
      else if (month === 1) {
        if (day <= 28) step = 31;
        else if (day === 29) { step = lp ? 31 : 30; if (!lp) shortened = true; }
        else if (day === 30) step = lp ? 30 : 29;
        else step = lp ? 29 : 28;
      } else step = lp ? 29 : 28;
      date += step * DAY;
      if (shortened && new Date(date).getUTCMonth() === 2) { date += DAY; shortened = false; }
    }
    const interest = rate / 12 * balance;
    const principal = payment - interest;
    accrued += interest;
    const end = balance - principal;
    const t = new Date(date);
    push(lead + n + ',' + t.getUTCFullYear() + '-' + pad(t.getUTCMonth() + 1) + '-' +
         pad(t.getUTCDate()) + ',' + balance.toFixed(2) + ',' + principal.toFixed(2) + ',' +
         interest.toFixed(2) + ',' + accrued.toFixed(2) + ',' + end.toFixed(2) + rowEnd);
    if (end <= 0 || n >= term) break;
    balance = end;
  }
}
flush();
