#pragma once

// The generated shop every benchmark runs on: 50,000 products, 1,000,000 sales lines and
// 200,000 purchase lines, with 40 categories and 500 clients and providers. It is generated once
// into one cache file under the build folder (beside the bench executables) and reused while it
// is there; delete the file to generate it again.

#include <QString>

namespace tolvane::bench {

constexpr int productCount = 50'000;
constexpr int salesCount = 1'000'000;
constexpr int purchaseCount = 200'000;

// The barcode the generator gave product `id`.
QString barcodeOf(qint64 id);

// The path of the shop file, generated first when it is not there yet.
QString shopFile();

// The shop with the cash book of its last 30 days, as the sales would have written it: one income
// per invoice paid in cash (its cash lines' total, dated by its first line) and an expense each
// day. Made once beside the cache file from it and reused while it is there.
QString shopWithCashBook();

// The same with the incomes of the whole period (99,468): the cash box opened on a long history.
QString shopWithWholeCashBook();

// A fresh copy of the shop for a benchmark that writes, beside the cache file; the same name
// is overwritten by the next run.
QString copyOfShop(const QString &name);

} // namespace tolvane::bench
