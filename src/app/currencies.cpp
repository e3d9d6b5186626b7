/*
 * Holds the fixed currency list as C strings and serves it as a QStringList built once on first
 * use. CurrencyEntryAt checks its index against CurrencyCount and returns an empty string outside
 * that range. The code of an entry is its first three characters. CurrencyIndexOf scans the list
 * in order and returns the first entry whose code matches, or -1.
 */
#include "app/currencies.h"

namespace tegulor {

namespace {

// Codes and names as the list has always shown them; the names are English.
const char *const kEntries[CurrencyCount] = {
    "EUR - Euro",
    "USD - US Dollar",
    "GBP - British Pound",
    "CAD - Canadian Dollar",
    "CNY - Chinese Yuan Renminbi",
    "INR - Indian Rupee",
    "AUD - Australian Dollar",
    "CHF - Swiss Franc",
    "JPY - Japanese Yen",
    "SGD - Singapore Dollar",
    "HKD - Hong Kong Dollar",
    "IDR - Indonesian Rupiah",
    "BRL - Brazilian Real",
    "SEK - Swedish Krona",
    "DKK - Danish Krone",
    "NOK - Norwegian Krone",
    "TRY - Turkish Lira",
    "AED - Emirati Dirham",
    "AFN - Afghan Afghani",
    "ALL - Albanian Lek",
    "AMD - Armenian Dram",
    "ANG - Netherlands Antillean Guilder",
    "AOA - Angolan Kwanza",
    "ARS - Argentine Peso",
    "AWG - Aruban Florin",
    "AZN - Azerbaijan Manat",
    "BAM - Bosnian Convertible Mark",
    "BBD - Barbadian Dollar",
    "BDT - Bangladeshi Taka",
    "BGN - Bulgarian Lev",
    "BHD - Bahraini Dinar",
    "BIF - Burundian Franc",
    "BMD - Bermudian Dollar",
    "BND - Bruneian Dollar",
    "BOB - Bolivian Boliviano",
    "BSD - Bahamian Dollar",
    "BTN - Bhutanese Ngultrum",
    "BWP - Botswana Pula",
    "BYR - Belarusian Ruble",
    "BZD - Belizean Dollar",
    "CDF - Congolese Franc",
    "CLP - Chilean Peso",
    "COP - Colombian Peso",
    "CRC - Costa Rican Colon",
    "CUC - Cuban Convertible Peso",
    "CUP - Cuban Peso",
    "CVE - Cape Verdean Escudo",
    "CZK - Czech Koruna",
    "DJF - Djiboutian Franc",
    "DOP - Dominican Peso",
    "DZD - Algerian Dinar",
    "EGP - Egyptian Pound",
    "ERN - Eritrean Nakfa",
    "ETB - Ethiopian Birr",
    "FJD - Fijian Dollar",
    "FKP - Falkland Island Pound",
    "GEL - Georgian Lari",
    "GGP - Guernsey Pound",
    "GHS - Ghanaian Cedi",
    "GIP - Gibraltar Pound",
    "GMD - Gambian Dalasi",
    "GNF - Guinean Franc",
    "GTQ - Guatemalan Quetzal",
    "GYD - Guyanese Dollar",
    "HNL - Honduran Lempira",
    "HRK - Croatian Kuna",
    "HTG - Haitian Gourde",
    "HUF - Hungarian Forint",
    "ILS - Israeli Shekel",
    "IMP - Isle of Man Pound",
    "IQD - Iraqi Dinar",
    "IRR - Iranian Rial",
    "ISK - Icelandic Krona",
    "JEP - Jersey Pound",
    "JMD - Jamaican Dollar",
    "JOD - Jordanian Dinar",
    "KES - Kenyan Shilling",
    "KGS - Kyrgyzstani Som",
    "KHR - Cambodian Riel",
    "KMF - Comorian Franc",
    "KPW - North Korean Won",
    "KRW - South Korean Won",
    "KWD - Kuwaiti Dinar",
    "KYD - Caymanian Dollar",
    "KZT - Kazakhstani Tenge",
    "LAK - Lao Kip",
    "LBP - Lebanese Pound",
    "LKR - Sri Lankan Rupee",
    "LRD - Liberian Dollar",
    "LSL - Basotho Loti",
    "LTL - Lithuanian Litas",
    "LVL - Latvian Lat",
    "LYD - Libyan Dinar",
    "MAD - Moroccan Dirham",
    "MDL - Moldovan Leu",
    "MGA - Malagasy Ariary",
    "MKD - Macedonian Denar",
    "MMK - Burmese Kyat",
    "MNT - Mongolian Tughrik",
    "MOP - Macau Pataca",
    "MRO - Mauritanian Ouguiya",
    "MUR - Mauritian Rupee",
    "MVR - Maldivian Rufiyaa",
    "MWK - Malawian Kwacha",
    "MXN - Mexican Peso",
    "MYR - Malaysian Ringgit",
    "MZN - Mozambican Metical",
    "NAD - Namibian Dollar",
    "NGN - Nigerian Naira",
    "NIO - Nicaraguan Cordoba",
    "NPR - Nepalese Rupee",
    "NZD - New Zealand Dollar",
    "OMR - Omani Rial",
    "PAB - Panamanian Balboa",
    "PEN - Peruvian Sol",
    "PGK - Papua New Guinean Kina",
    "PHP - Philippine Peso",
    "PKR - Pakistani Rupee",
    "PLN - Polish Zloty",
    "PYG - Paraguayan Guarani",
    "QAR - Qatari Riyal",
    "RON - Romanian Leu",
    "RSD - Serbian Dinar",
    "RUB - Russian Ruble",
    "RWF - Rwandan Franc",
    "SAR - Saudi Arabian Riyal",
    "SBD - Solomon Islands Dollar",
    "SCR - Seychellois Rupee",
    "SDG - Sudanese Pound",
    "SHP - Saint Helena Pound",
    "SLL - Sierra Leonean Leone",
    "SOS - Somali Shilling",
    "SPL - Seborgan Luigino",
    "SRD - Surinamese Dollar",
    "STD - Sao Tomean Dobra",
    "SVC - Salvadoran Colon",
    "SYP - Syrian Pound",
    "SZL - Swazi Lilangeni",
    "THB - Thai Baht",
    "TJS - Tajikistani Somoni",
    "TMT - Turkmenistani Manat",
    "TND - Tunisian Dinar",
    "TOP - Tongan Pa'anga",
    "TTD - Trinidad and Tobago Dollar",
    "TVD - Tuvaluan Dollar",
    "TWD - Taiwan New Dollar",
    "TZS - Tanzanian Shilling",
    "UAH - Ukrainian Hryvnia",
    "UGX - Ugandan Shilling",
    "UYU - Uruguayan Peso",
    "UZS - Uzbekistani Som",
    "VEF - Venezuelan Bolivar",
    "VND - Vietnamese Dong",
    "VUV - Ni-Vanuatu Vatu",
    "WST - Samoan Tala",
    "XAF - Central African CFA Franc BEAC",
    "XAG - Silver Ounce",
    "XAU - Gold Ounce",
    "XBT - Bitcoin",
    "XCD - East Caribbean Dollar",
    "XDR - IMF Special Drawing Rights",
    "XOF - CFA Franc",
    "XPD - Palladium Ounce",
    "XPF - CFP Franc",
    "XPT - Platinum Ounce",
    "YER - Yemeni Rial",
    "ZAR - South African Rand",
    "ZMW - Zambian Kwacha",
    "ZWD - Zimbabwean Dollar",
};

} // namespace

// Returns a reference to one function-local static. C++ initialises it once, thread-safely, on the
// first call, and every later call returns that same object.
const QStringList &CurrencyEntries()
{
    // The lambda runs only during that first initialisation.
    static const QStringList entries = [] {
        QStringList list;
        // Reserving the full count lets the appends below never reallocate.
        list.reserve(CurrencyCount);
        // The range-for visits every element of the fixed-size array in table order, and each is
        // read as UTF-8.
        for (const char *entry : kEntries)
            list << QString::fromUtf8(entry);
        return list;
    }();
    return entries;
}

QString CurrencyEntryAt(int index)
{
    // The check uses CurrencyCount, not the list's size. Index -1, which CurrencyIndexOf returns
    // for an unknown code, gives an empty string here instead of failing in at().
    if (index < 0 || index >= CurrencyCount)
        return QString();
    // at() is safe here because the index has just been checked.
    return CurrencyEntries().at(index);
}

QString CurrencyCodeAt(int index)
{
    // left(3) of an empty string is empty, so an index outside the list gives an empty code too.
    return CurrencyEntryAt(index).left(3);
}

int CurrencyIndexOf(const QString &code)
{
    // Holds the reference so the static list is fetched once for the whole scan.
    const QStringList &entries = CurrencyEntries();
    // Linear scan over all entries; the first match wins. The comparison is case-sensitive, so
    // "eur" finds nothing and gives -1.
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).left(3) == code)
            return i;
    }
    return -1;
}

} // namespace tegulor
