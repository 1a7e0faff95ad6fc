/*
 * Holds the fixed currency table and serves it to the settings drop-down as a flat list model.
 * currencyNames() turns the raw pairs into entries once, and each CurrencyModel takes its rows
 * from there in the same order. Only codes and English names are kept; data() and currencyLabel()
 * translate a name at the moment it is read. A change of language therefore needs no rebuilding,
 * just the signal that retranslate() sends.
 */
#include "app/settings/currencies.h"

#include "app/core/notifier.h"

namespace tolvane {

namespace {

// English names; the first four lead the list, the rest are in code order.
const char *const englishNames[][2] = {
    {"MAD", "Moroccan Dirham"}, {"EUR", "Euro"}, {"USD", "United States Dollar"}, {"GBP", "British Pound"},
    {"AED", "United Arab Emirates Dirham"}, {"AFN", "Afghan Afghani"}, {"ALL", "Albanian Lek"},
    {"AMD", "Armenian Dram"}, {"ANG", "Netherlands Antillean Guilder"}, {"AOA", "Angolan Kwanza"},
    {"ARS", "Argentine Peso"}, {"AUD", "Australian Dollar"}, {"AWG", "Aruban Florin"},
    {"AZN", "Azerbaijani Manat"}, {"BAM", "Bosnia-Herzegovina Convertible Mark"},
    {"BBD", "Barbadian Dollar"}, {"BDT", "Bangladeshi Taka"}, {"BGN", "Bulgarian Lev"},
    {"BHD", "Bahraini Dinar"}, {"BIF", "Burundian Franc"}, {"BMD", "Bermudan Dollar"},
    {"BND", "Brunei Dollar"}, {"BOB", "Bolivian Boliviano"}, {"BRL", "Brazilian Real"},
    {"BSD", "Bahamian Dollar"}, {"BTN", "Bhutanese Ngultrum"}, {"BWP", "Botswanan Pula"},
    {"BYN", "Belarusian Ruble"}, {"BZD", "Belize Dollar"}, {"CAD", "Canadian Dollar"},
    {"CDF", "Congolese Franc"}, {"CHF", "Swiss Franc"}, {"CLP", "Chilean Peso"},
    {"CNY", "Chinese Yuan"}, {"COP", "Colombian Peso"}, {"CRC", "Costa Rican Colón"},
    {"CUP", "Cuban Peso"}, {"CVE", "Cape Verdean Escudo"}, {"CZK", "Czech Koruna"},
    {"DJF", "Djiboutian Franc"}, {"DKK", "Danish Krone"}, {"DOP", "Dominican Peso"},
    {"DZD", "Algerian Dinar"}, {"EGP", "Egyptian Pound"}, {"ERN", "Eritrean Nakfa"},
    {"ETB", "Ethiopian Birr"}, {"FJD", "Fijian Dollar"}, {"FKP", "Falkland Islands Pound"},
    {"FOK", "Faroese Króna"}, {"GEL", "Georgian Lari"}, {"GGP", "Guernsey Pound"},
    {"GHS", "Ghanaian Cedi"}, {"GIP", "Gibraltar Pound"}, {"GMD", "Gambian Dalasi"},
    {"GNF", "Guinean Franc"}, {"GTQ", "Guatemalan Quetzal"}, {"GYD", "Guyanaese Dollar"},
    {"HKD", "Hong Kong Dollar"}, {"HNL", "Honduran Lempira"}, {"HRK", "Croatian Kuna"},
    {"HTG", "Haitian Gourde"}, {"HUF", "Hungarian Forint"}, {"IDR", "Indonesian Rupiah"},
    {"ILS", "Israeli New Shekel"}, {"IMP", "Isle of Man Pound"}, {"INR", "Indian Rupee"},
    {"IQD", "Iraqi Dinar"}, {"IRR", "Iranian Rial"}, {"ISK", "Icelandic Króna"},
    {"JEP", "Jersey Pound"}, {"JMD", "Jamaican Dollar"}, {"JOD", "Jordanian Dinar"},
    {"JPY", "Japanese Yen"}, {"KES", "Kenyan Shilling"}, {"KGS", "Kyrgystani Som"},
    {"KHR", "Cambodian Riel"}, {"KID", "Kiribati Dollar"}, {"KMF", "Comoros Franc"},
    {"KRW", "South Korean Won"}, {"KWD", "Kuwaiti Dinar"}, {"KYD", "Cayman Islands Dollar"},
    {"KZT", "Kazakhstani Tenge"}, {"LAK", "Laotian Kip"}, {"LBP", "Lebanese Pound"},
    {"LKR", "Sri Lankan Rupee"}, {"LRD", "Liberian Dollar"}, {"LSL", "Lesotho Loti"},
    {"LYD", "Libyan Dinar"}, {"MDL", "Moldovan Leu"}, {"MGA", "Malagasy Ariary"},
    {"MKD", "Macedonian Denar"}, {"MMK", "Myanmar Kyat"}, {"MNT", "Mongolian Tugrik"},
    {"MOP", "Macanese Pataca"}, {"MRU", "Mauritanian Ouguiya"}, {"MUR", "Mauritian Rupee"},
    {"MVR", "Maldivian Rufiyaa"}, {"MWK", "Malawian Kwacha"}, {"MXN", "Mexican Peso"},
    {"MYR", "Malaysian Ringgit"}, {"MZN", "Mozambican Metical"}, {"NAD", "Namibian Dollar"},
    {"NGN", "Nigerian Naira"}, {"NIO", "Nicaraguan Córdoba"}, {"NOK", "Norwegian Krone"},
    {"NPR", "Nepalese Rupee"}, {"NZD", "New Zealand Dollar"}, {"OMR", "Omani Rial"},
    {"PAB", "Panamanian Balboa"}, {"PEN", "Peruvian Sol"}, {"PGK", "Papua New Guinean Kina"},
    {"PHP", "Philippine Peso"}, {"PKR", "Pakistani Rupee"}, {"PLN", "Polish Złoty"},
    {"PYG", "Paraguayan Guarani"}, {"QAR", "Qatari Riyal"}, {"RON", "Romanian Leu"},
    {"RSD", "Serbian Dinar"}, {"RUB", "Russian Ruble"}, {"RWF", "Rwandan Franc"},
    {"SAR", "Saudi Riyal"}, {"SBD", "Solomon Islands Dollar"}, {"SCR", "Seychellois Rupee"},
    {"SDG", "Sudanese Pound"}, {"SEK", "Swedish Krona"}, {"SGD", "Singapore Dollar"},
    {"SHP", "Saint Helena Pound"}, {"SLL", "Sierra Leonean Leone"}, {"SOS", "Somali Shilling"},
    {"SRD", "Surinamese Dollar"}, {"SSP", "South Sudanese Pound"},
    {"STN", "São Tomé and Príncipe Dobra"}, {"SYP", "Syrian Pound"}, {"SZL", "Eswatini Lilangeni"},
    {"THB", "Thai Baht"}, {"TJS", "Tajikistani Somoni"}, {"TMT", "Turkmenistani Manat"},
    {"TND", "Tunisian Dinar"}, {"TOP", "Tongan Paʻanga"}, {"TRY", "Turkish Lira"},
    {"TTD", "Trinidad and Tobago Dollar"}, {"TVD", "Tuvaluan Dollar"}, {"TWD", "New Taiwan Dollar"},
    {"TZS", "Tanzanian Shilling"}, {"UAH", "Ukrainian Hryvnia"}, {"UGX", "Ugandan Shilling"},
    {"UYU", "Uruguayan Peso"}, {"UZS", "Uzbekistani Som"}, {"VES", "Venezuelan Bolívar"},
    {"VND", "Vietnamese Đồng"}, {"VUV", "Vanuatu Vatu"}, {"WST", "Samoan Tala"},
    {"XAF", "Central African CFA Franc"}, {"XCD", "East Caribbean Dollar"},
    {"XOF", "West African CFA Franc"}, {"XPF", "CFP Franc"}, {"YER", "Yemeni Rial"},
    {"ZAR", "South African Rand"}, {"ZMW", "Zambian Kwacha"}, {"ZWL", "Zimbabwean Dollar"},
};

} // namespace

const QList<CurrencyEntry> &currencyNames()
{
    // Built by the first call and shared by the later ones; the language guarantees that a static
    // local is initialised once, even with several threads.
    static const QList<CurrencyEntry> table = [] {
        QList<CurrencyEntry> entries;
        // The order of the pairs becomes the row order of the model. Codes are plain ASCII, so
        // Latin-1 is enough for them, while names such as "Costa Rican Colón" hold UTF-8 and would
        // come out garbled if read as Latin-1.
        for (const auto &pair : englishNames)
            entries.push_back({QString::fromLatin1(pair[0]), QString::fromUtf8(pair[1])});
        return entries;
    }();
    return table;
}

QString currencyLabel(const CurrencyEntry &entry)
{
    // The name is the translation key and the code is appended as it is, so changing an English
    // name in the table also changes the key that is looked up.
    return translated(entry.name) + QStringLiteral(" (") + entry.code + QLatin1Char(')');
}

// QList shares its data implicitly, so the member costs no second copy of the rows as long as
// nobody modifies it.
CurrencyModel::CurrencyModel(QObject *parent)
    : QAbstractListModel(parent)
    , entries_(currencyNames())
{
}

int CurrencyModel::rowCount(const QModelIndex &parent) const
{
    // In a flat list a valid parent is itself a row, and rows have no children; returning the size
    // there would make it look like a tree.
    return parent.isValid() ? 0 : int(entries_.size());
}

QVariant CurrencyModel::data(const QModelIndex &index, int role) const
{
    // A valid index has no negative row, so with the upper bound checked as well, at() below stays
    // within the list.
    if (!index.isValid() || index.row() >= entries_.size())
        return {};
    const CurrencyEntry &entry = entries_.at(index.row());
    // The display role gives the same text as LabelRole, so a view that asks for no special role
    // shows name and code. An unknown role gives an empty QVariant.
    switch (role) {
    case CodeRole: return entry.code;
    case NameRole: return translated(entry.name);
    case LabelRole:
    case Qt::DisplayRole: return currencyLabel(entry);
    default: return {};
    }
}

QHash<int, QByteArray> CurrencyModel::roleNames() const
{
    // This replaces the base class's names instead of adding to them: QML delegates reach the rows
    // by these three names only, and a new role needs an entry here as well as a case in data().
    return {{CodeRole, "code"}, {NameRole, "name"}, {LabelRole, "label"}};
}

int CurrencyModel::indexOfCode(const QString &code) const
{
    // The comparison is exact: "EUR" gives 1, the second row of the table, while "eur" gives -1.
    for (int i = 0; i < entries_.size(); ++i) {
        if (entries_.at(i).code == code)
            return i;
    }
    return -1;
}

void CurrencyModel::retranslate()
{
    // The last row is the size less one, so an empty list would ask for row -1; hence the test.
    // CodeRole is left out because codes are the same in every language.
    if (!entries_.isEmpty())
        emit dataChanged(index(0), index(int(entries_.size()) - 1), {NameRole, LabelRole, Qt::DisplayRole});
}

} // namespace tolvane
