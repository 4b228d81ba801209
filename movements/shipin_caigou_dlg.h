#pragma once

#include "data/records/jgshipin_caigou.h"

#include "platform/ui/template_dialog.h"

class ClarquentDoc;

// The modal dialog in which the purchase screen adds or changes one purchase. The material
// comes from the material picker; confirming checks the fields and hands back the record with
// its purchase and expiry dates cut to the day. It writes no movement itself; it keeps the
// automatic stock-in option ("auto_ruku") in the settings file.
//
// One object may be opened several times (the add series); set the mode and the record before
// each do_modal().
class shipin_caigou_dlg : public ui::template_dialog {
    Q_OBJECT
public:
    enum mode_t { mode_none = 0, mode_add = 1, mode_change = 2 };

    explicit shipin_caigou_dlg(ClarquentDoc& doc, QWidget* parent = nullptr);

    void set_mode(int mode) { m_mode = mode; }
    void set_record(const jgshipin_caigou& record)
    {
        m_record = record;
        m_picked = record;
    }
    const jgshipin_caigou& record() const { return m_record; }
    // Meaningful after do_modal() returned ui::id_ok.
    const jgshipin_caigou& handed_back() const { return m_result; }
    // While open, after a refused save: the fields show record (what was typed, moved over the
    // row stored now), which the next confirm reads.
    void show_record(const jgshipin_caigou& record);
    // The purchase as the dialog showed the copies of its material before anything was typed:
    // the material part as the material picker listed it (as set_record gave it until one is
    // picked), the rest as handed back. An add is held to it.
    jgshipin_caigou opened() const;
    // After an add refused for a material changed meanwhile: the material part of `stored` is
    // what the next confirm is held to.
    void hold_to(const jgshipin_caigou& stored) { m_picked = stored; }
    // Non-zero: the new purchase is to be taken into stock in the same transaction.
    int auto_stock_in() const { return m_auto_ruku; }

protected:
    void do_data_exchange(ui::data_exchange& dx) override;
    void on_init_dialog() override;
    void on_ok() override;

private:
    // The fields the picked material fills, in the exchange's order.
    void exchange_material(ui::data_exchange& dx);
    void show_record();
    void on_pick_material();
    void on_production_date_changed();
    void on_auto_stock_in_clicked();

    ClarquentDoc& m_doc;
    int m_auto_ruku = 0;
    int m_mode = mode_none;
    jgshipin_caigou m_record;
    jgshipin_caigou m_result;
    jgshipin_info m_picked; // the material part as picked (opened)
    bool m_showing = false;
};
