// The entries of the single-article menu items: title and file on the content server.
#include "app/ArticleEntries.h"

#include <array>

#include "online/ContentBase.h"
#include "shell/ProductInfo.h"

namespace corvane {

// Both the document menu and the folk-knowledge menu take their articles from this folder; only
// the fortune submenus use kFortuneFolder.
const std::string_view kDocumentFolder = "/page_gs/";
const std::string_view kFortuneFolder = "/qtzs/";
// The menu shows this caption while the page window gets the entry's own title, which is why the
// two are kept apart.
const std::string_view kMoreDownloadsCaption = "更多下载...";
// Its file lies in kDocumentFolder, like the three documents listed before it.
const ArticleEntry kMoreDownloadsArticle = {"相关文档下载", "doc888.htm"};

namespace {

// Each table's order is the order of its menu items, because the menu code walks the spans from
// front to back.
constexpr ArticleEntry kDocuments[] = {
    {"企业名称预先核准申请书", "doc1.htm"},
    {"企业名称预先核准通知书", "doc2.htm"},
    {"中华人民共和国公司法", "Gong_Si_Fa.htm"},
};

constexpr ArticleEntry kFolk[] = {
    {"三十六计", "sslj.htm"},
    {"常用多音字表", "cydyzb.htm"},
    {"容易读错音的一些字", "rydcydyxz.htm"},
    {"中国古代的姓氏名字号", "zggddxsmzh.htm"},
    {"中国主要亲属关系简表", "zgzyqsgxjb.htm"},
    {"古代文化常识汇编", "gdwhcshb.htm"},
    {"中国历史朝代对照简表", "zglscdgydzjb.htm"},
    {"中国古代的计时法", "zggddjsf.htm"},
    {"中国各个城市市花", "zgggcssh.htm"},
    {"中国少数民族分布简表", "zgssmzfbjb.htm"},
    {"中外重要节日简表", "zwzyjrjb.htm"},
    {"二十四节气表", "essjqb.htm"},
    {"国内长途区号表", "gnctqhb.htm"},
    {"国际长途区号表", "gjctqhb.htm"},
    {"省自治区直辖市简表", "wgszzqzxsjb.htm"},
    {"绕口令选集", "rklxj.htm"},
};

// The file names are page names on the content server and go into the address unchanged, so each
// must match the server's name exactly.
constexpr ArticleEntry kHome[] = {
    {"改变运势的装修技巧", "20099252224626.htm"},
    {"通用12种风水方式", "20099252224627.htm"},
    {"六大贫贱家居风水", "20099252224625.htm"},
    {"七项阳宅应注意事项", "20099252224630.htm"},
};

// Each title serves as both the menu caption and the page-window title, so editing one edits both.
constexpr ArticleEntry kFaceLife[] = {
    {"种种面相大剖析", "20099252224631.htm"},
    {"如何从嘴形看爱情", "20099252224638.htm"},
    {"命中注定会相亲的面相", "20099252224642.htm"},
    {"哪些人结婚后好运会跟着来", "20099252224654.htm"},
    {"吃准女人的男人面相", "20099252224643.htm"},
    {"眼睛清奇多具潜能", "20099252224644.htm"},
    {"能够逢凶化吉的面相", "20099252224636.htm"},
    {"从耳相可以看出她的感情", "20099252224647.htm"},
    {"看眼睛知秘密", "20099252224648.htm"},
    {"面相与相亲", "20099252224649.htm"},
    {"面相看出女人好与坏", "20099252224657.htm"},
    {"看面相找中意的老婆", "20099252224659.htm"},
    {"女人是否红杏出墙的面相特征", "20099252224660.htm"},
    {"相术中女人三大看点", "20099252224663.htm"},
    {"漂亮女人没有好运的面相", "20099252224665.htm"},
    {"哪种面相注定有桃花命", "20099252224675.htm"},
    {"报复心最重的女人长相", "20099252224633.htm"},
    {"男女好色的特征", "20099252224651.htm"},
    {"比男人还风流的女人面相", "20099252224652.htm"},
    {"面相揭示男人的性爱秘密", "20099252224645.htm"},
    {"从面相判断女强人", "20099252224646.htm"},
};

constexpr ArticleEntry kFaceFortune[] = {
    {"人中之龙的面相特征", "20099252224676.htm"},
    {"小气财神爷的手面相", "20099252224655.htm"},
    {"能吸引有钱人的面貌特征", "20099252224656.htm"},
    {"你有富贵长寿的面相吗", "20099252224632.htm"},
    {"九大富贵桃花面相", "20099252224658.htm"},
    {"桃花运不断的几种面相", "20099252224661.htm"},
    {"最难管理的下属面相", "20099252224664.htm"},
    {"可以轻松赚钱的面相", "20099252224666.htm"},
    {"吃空老公钱财的面相", "20099252224667.htm"},
    {"九种头形能看出男女性格", "20099252224668.htm"},
    {"哪些老板面相能折磨员工", "20099252224669.htm"},
    {"会趁人之危的男面相", "20099252224671.htm"},
    {"面相看你是不是长舌妇", "20099252224672.htm"},
    {"开运面相会生带财小孩的人", "20099252224673.htm"},
    {"改变面相增加工作运势", "20099252224674.htm"},
};

constexpr ArticleEntry kPalm[] = {
    {"手相学简概", "200992522246129.htm"},
    {"论五指得失", "200992522246115.htm"},
    {"成功线", "200992522246116.htm"},
    {"感情线", "200992522246117.htm"},
    {"金星带", "200992522246118.htm"},
    {"智慧线", "200992522246119.htm"},
    {"生命线", "200992522246120.htm"},
    {"婚姻线", "200992522246121.htm"},
    {"命运线", "200992522246122.htm"},
    {"手相占卜", "200992522246130.htm"},
    {"掌丘占卜", "200992522246131.htm"},
    {"指甲占卜", "200992522246132.htm"},
    {"指纹占卜", "200992522246133.htm"},
    {"姆指的占卜", "200992522246138.htm"},
    {"五指的占卜", "200992522246139.htm"},
    {"笔迹辨人格", "200992522246125.htm"},
    {"爱情花心看掌纹", "200992522246123.htm"},
    {"配偶会有外遇的手相", "200992522246124.htm"},
    {"指纹命定你的婚姻爱情", "200992522246126.htm"},
    {"一掌了然桃花运", "200992522246127.htm"},
    {"情关过不去的手相", "200992522246128.htm"},
    {"指甲扮靓靓开运法", "200992522246134.htm"},
    {"手相挑工作", "200992522246135.htm"},
    {"四种手相一辈子富裕", "200992522246136.htm"},
    {"财运手相金手指", "200992522246137.htm"},
    {"手相与性格分析", "200992522246140.htm"},
};

constexpr ArticleEntry kClassics[] = {
    {"易学起源", "200992522246142.htm"},
    {"周易全文", "200992522246141.htm"},
    {"称骨算命法", "2009925222464.htm"},
    {"麻衣相法", "20099252224699.htm"},
    {"孝经", "20099252224613.htm"},
    {"孝悌歌", "20099252224614.htm"},
    {"孝顺歌", "20099252224615.htm"},
    {"亲恩歌", "20099252224616.htm"},
    {"血型测命", "2009925222465.htm"},
    {"命自我立", "2009925222469.htm"},
    {"三世因果经", "20099252224610.htm"},
    {"心命歌", "20099252224611.htm"},
    {"太上感应篇", "20099252224612.htm"},
    {"孝道良心歌", "20099252224617.htm"},
    {"闺训千字文", "20099252224618.htm"},
    {"孔子与小儿论", "20099252224619.htm"},
    {"朱子治家格言", "20099252224620.htm"},
    {"百忍歌", "20099252224621.htm"},
    {"许负相法十六篇", "20099252224692.htm"},
    {"达摩祖师相法秘诀", "20099252224693.htm"},
    {"神相铁关刀", "20099252224695.htm"},
    {"鬼谷子神奇相法全书", "20099252224696.htm"},
};

// The element type and the count of five are deduced from the initializers. Each C array converts
// to a span over its static storage, so the spans stay valid for the whole run.
constexpr std::array kFortuneSubmenus = {
    ArticleSubmenu{"家居风水", kHome},
    ArticleSubmenu{"面相与生活", kFaceLife},
    ArticleSubmenu{"面相与财运", kFaceFortune},
    ArticleSubmenu{"手相占卜", kPalm},
    ArticleSubmenu{"易学原文", kClassics},
};

}  // namespace

// Each accessor hands out a view over constant tables with static storage; nothing is copied, and
// the view stays valid for the program's lifetime.
std::span<const ArticleEntry> documentArticles() { return kDocuments; }
std::span<const ArticleEntry> folkArticles() { return kFolk; }
std::span<const ArticleSubmenu> fortuneSubmenus() { return kFortuneSubmenus; }

// Nothing is inserted between the parts, so the folders' leading and trailing slashes are the only
// separators. Folder "/page_gs/" and file "doc1.htm" end the address with "/page_gs/doc1.htm".
std::string articleAddress(std::string_view folder, std::string_view file)
{
    // contentBase() is called afresh on each call rather than cached here; after that first copy,
    // each += appends in place.
    std::string address = contentBase();
    address += BuildMarker;
    address += folder;
    address += file;
    return address;
}

}  // namespace corvane
