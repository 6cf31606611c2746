#pragma once

#include "query/Statistics.h"
#include "ui/BandModeCounts.h"

#include <QList>
#include <QString>
#include <QStringList>

// One table of the statistics window, as text: what the window shows, copies and saves.
struct StatisticsTable {
    QString Title;
    QStringList Header;
    QList<QStringList> Rows;
};

struct StatisticsTables {
    StatisticsTable Summary, BandsAndModes, Bands, Continents, Years;
};

StatisticsTables MakeStatisticsTables(const Statistics& statistics,
                                      const BandModeCounts& bandModes);

// Every table under its title, a blank line between tables. With ',' a field that holds a comma,
// a quote or a line break is quoted as CSV does; with '\t' such characters become spaces.
QString TablesText(const StatisticsTables& tables, QChar separator);
