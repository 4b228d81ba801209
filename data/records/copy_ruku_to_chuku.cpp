#include "data/records/copy_ruku_to_chuku.h"

void copy_ruku_to_chuku(jgshipin_chuku& chuku, const jgshipin_ruku& ruku)
{
    static_cast<jgshipin_info&>(chuku) = ruku;
    chuku.caigou_id = ruku.caigou_id;
    chuku.xiangmu = ruku.xiangmu;
    chuku.danjuhao = ruku.danjuhao;
    chuku.caigou_user = ruku.caigou_user;
    chuku.caigou_riqi = ruku.caigou_riqi;
    chuku.baozhi_riqi = ruku.baozhi_riqi;
    chuku.num = ruku.num;
    chuku.price = ruku.price;
    chuku.pici = ruku.pici;
    chuku.ruku_id = ruku.ruku_id;
    chuku.ruku_user = ruku.ruku_user;
    chuku.ruku_riqi = ruku.ruku_riqi;
    chuku.kucun_num = ruku.kucun_num;
    chuku.chuku_price = ruku.chuku_price;
}
