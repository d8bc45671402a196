#pragma once

#include "C_Profitability.h"

#include <QFuture>
#include <QWidget>
#include <optional>

class BackgroundExport;
class FlexGrid;
class QChartView;
class QDateEdit;
class QLabel;
class QPushButton;

// "Rentabilidad de Proyectos": what the closed invoices of a date range earned, per job, per
// month and per material, the monthly profit as priced against the real one in a bar chart,
// and the three views exported to one workbook. A year of closed invoices takes a moment to
// sum, so the report is read on a worker thread while the screen stays responsive; the screen
// only shows the report it last asked for, and the export writes that same report, on a
// worker thread too.
class ViewProfitability : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool reading READ reading NOTIFY reportShown)
public:
    explicit ViewProfitability(QWidget* parent = nullptr);

    // The report the views show; nothing before the first successful query.
    const std::optional<C_Profitability::Report>& report() const { return G_Report; }
    // Whether a query is still being read (the views wait for it).
    bool reading() const { return m_asked != m_answered; }

signals:
    // The query last asked for has been read and shown (or its failure said).
    void reportShown();

private:
    // A query's answer, read on a worker thread: the report, or the boxes that say why not.
    // The jobs come first (`jobsOnly`: the report without its materials), then the whole.
    struct Reading {
        std::optional<C_Profitability::Report> report;
        QList<Messages::Box> boxes;
        bool jobsOnly = false;
    };

    void build();
    void Form_Load();
    void BtnSearch_Click();
    QFuture<Reading> read(const QDate& from, const QDate& to);
    // The jobs, their totals, months and chart of the report held.
    void showJobs();
    void showReport(const Reading& reading);
    void BtnExport_Click();
    void BtnExit_Click();

    void clearViews();
    void fillJobs();
    void fillMonths();
    void fillMaterials();
    void fillTotals();
    void fillChart();

    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    FlexGrid* m_jobs = nullptr;
    FlexGrid* m_months = nullptr;
    FlexGrid* m_materials = nullptr;
    QChartView* m_chart = nullptr;
    QPushButton* m_exportButton = nullptr;
    BackgroundExport* m_export = nullptr;
    QLabel* m_help = nullptr;
    QLabel* m_totalInvoiced = nullptr;
    QLabel* m_totalReal = nullptr;
    QLabel* m_totalLabour = nullptr;
    QLabel* m_totalProfit = nullptr;
    QLabel* m_totalRealProfit = nullptr;
    QLabel* m_totalMargin = nullptr;

    std::optional<C_Profitability::Report> G_Report;
    // Queries asked for and the last one answered: a later query supersedes an earlier one
    // that is still being read, whose answer is then dropped.
    quint64 m_asked = 0;
    quint64 m_answered = 0;
    // The query whose jobs are shown while its materials are still being read.
    quint64 m_jobsShown = 0;
    // The default range's report, started before the window is built so that it is read while
    // the window is made and painted; taken by the first query of that range.
    std::optional<QFuture<Reading>> m_early;
    QDate m_earlyFrom;
    QDate m_earlyTo;
};
