#pragma once

// Watches that a model never changes behind its views' backs: at each signal given to watch(),
// and at each "about to be reset", outside a reset the model has as many rows as its views were
// last told. What went unannounced is listed.

#include <QAbstractItemModel>
#include <QStringList>

namespace tolvane::test {

class ModelWatch : public QObject
{
public:
    explicit ModelWatch(QAbstractItemModel *model) : model_(model), told_(model->rowCount())
    {
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
            check("about to reset");
            resetting_ = true;
        });
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            resetting_ = false;
            told_ = model_->rowCount();
        });
    }
    // Also checks at each emission of `signal` of `sender`.
    template <class Sender, class Signal>
    void watch(Sender *sender, Signal signal, const char *name)
    {
        connect(sender, signal, this, [this, name] { check(name); });
    }
    int told() const { return told_; }
    const QStringList &unannounced() const { return unannounced_; }

private:
    void check(const char *signal)
    {
        if (!resetting_ && model_->rowCount() != told_)
            unannounced_ << QStringLiteral("%1: %2 rows, the views told %3").arg(QLatin1String(signal)).arg(model_->rowCount()).arg(told_);
    }

    QAbstractItemModel *model_;
    int told_;
    bool resetting_ = false;
    QStringList unannounced_;
};

} // namespace tolvane::test
