#include "data/records/copy_caigou_to_ruku.h"

void copy_caigou_to_ruku(jgshipin_ruku& ruku, const jgshipin_caigou& caigou)
{
    static_cast<jgshipin_info&>(ruku) = caigou;
    ruku.caigou_id = caigou.caigou_id;
    ruku.xiangmu = caigou.xiangmu;
    ruku.danjuhao = caigou.danjuhao;
    ruku.caigou_user = caigou.caigou_user;
    ruku.caigou_riqi = caigou.caigou_riqi;
    ruku.baozhi_riqi = caigou.baozhi_riqi;
    ruku.num = caigou.num;
    ruku.price = caigou.price;
    ruku.pici = caigou.pici;
    ruku.chuku_price = caigou.price;
}
