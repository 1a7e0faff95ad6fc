#pragma once

// The generated shop every benchmark runs on: 50,000 products, 1,000,000 sales lines and
// 200,000 purchase lines, with 40 categories and 500 clients and providers, each count times
// TOLVANE_BENCH_SCALE (1 when unset; 10 makes 500,000 products and 10,000,000 sales lines, dated
// as closely so that they stay in the past). It is generated once into a cache file of its scale
// under the build folder (beside the bench executables) and reused while it is there; delete the
// file to generate it again.

#include <QString>

namespace tolvane::bench {

// TOLVANE_BENCH_SCALE, at least 1.
int shopScale();
inline int productCount() { return 50'000 * shopScale(); }
inline int salesCount() { return 1'000'000 * shopScale(); }
inline int purchaseCount() { return 200'000 * shopScale(); }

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
