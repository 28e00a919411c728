// The equal-principal ("diminishing") schedule of the npm package loanjs for
// the loan of the command line, AMOUNT INSTALMENTS RATE (percent a year,
// monthly payments): one line a row, "principal,interest,balance left".
const { Loan } = require('loanjs');

const [amount, instalments, rate] = process.argv.slice(2).map(Number);
const loan = new Loan(amount, instalments, rate, 'diminishing');
for (const row of loan.installments) {
  console.log([row.capital, row.interest, row.remain].join(','));
}
