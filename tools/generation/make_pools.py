#!/usr/bin/env python3
"""Writes the generation pools (data/generation/*.txt) as GBK texts without separators.

    python3 tools/generation/make_pools.py [--check]

--check builds the pools in memory and fails when a committed file differs.
Runs from any directory.

Sources: the character tables in data/knowledge (committed, built by
tools/knowledge/generate.py) and Rime's preset vocabulary essay.txt (Debian
package rime-essay, /usr/share/rime-data/essay.txt: a word and its frequency
weight per line).

The rule for the single-character pools:
  candidates   the hanzi of the name-character table (NameCharStrokeList.txt)
               and the brand characters below, GB2312 level 1 only (the
               table holds common characters of every kind, the stop list
               takes out what does not suit a name);
  kept         those with a Kangxi count above 0, a five-element class and a
               pinyin reading in data/knowledge, and not in the stop list
               (stop-list.txt beside this script, its reasons commented);
  longNamePool every kept character (three- and four-character bodies);
  shortNamePool the kept characters of at most SHORT_MAX_STROKES strokes: a
               two-character name is read at a glance, dense characters hurt it.
Both pools are written in GBK code order, each character once, so every
character has the same chance.

The rule for the word pool (auto mode 2): the hand-picked words below, then the
two-character words of essay.txt whose two characters are both in
longNamePool, at least one of them a brand character below, and that are not in
STOP_WORDS, by falling weight (ties by GBK code), until the pool holds
WORD_COUNT words. 6,000 words give over half a million bodies for every length:
92 lead characters x 6,000 words for three characters, 6,000 x 5,999 for four.

The lead-character pool is the program's fixed list of 92 characters.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "data" / "generation"
KNOWLEDGE = ROOT / "data" / "knowledge"
ESSAY = pathlib.Path("/usr/share/rime-data/essay.txt")

SHORT_MAX_STROKES = 14
WORD_COUNT = 6000

# Brand characters the earlier hand-made pools held; most of them (达 华 瑞 鑫)
# are not in the name-character table.
BRAND_CHARS = """
美达威金誉嘉信康思晟华宏昌泰亿旭瑞丰盛兴隆鑫源恒通顺安和平佳凯迪豪锐驰腾飞翔宇航
星辰光明阳晨曦朗辉耀灿煌亮彩虹云天海洋江河泉润溪林森松柏竹梅兰荷芳馨雅致博睿智慧
聪敏捷迅速远卓越超凡诚立正德仁义礼善良品优精益铭鼎宝玉珍琪璐瑶琳珑锦绣绮丽俊逸群
英杰才贤勤奋创新科技维联汇聚合融众盈富贵祥福禄寿喜乐欣悦怡健强壮旺发展图鸿鹏程启
舟帆城邦域峰岳山川道诺讯迈拓开元亨利贞乾坤艺韵轩宸骏骐麒麟凤龙舜尧禹汉唐宋清朝旦
曜昊昕晖暄晓昱晶琦瑜璋琛璞瑾瑛锋钧铎锴镇钰铠铂银铜峻崇嵘岚峥嵩屹磊霖沛涵淼澜澄渊
浩洪淳湛溢涌沁沐泓潮滨洲途路径驿邮传递运快稳固坚实挚守朴素选工匠心共享同协力作
"""

# Further brand characters of GB2312 level 1 outside the name-character table.
MORE_BRAND_CHARS = """
爱鞍翱奥澳斑颁帮褒报备笔毕标彪彬斌宾菠渤帛布财采蔡参苍沧仓曹层产畅长场尝陈称
橙骋筹绸出础储纯醇椿辞词聪丛翠崔带单当导岛灯邓典点电雕鼎顶东冬董栋动都读笃锻
敦顿夺娥恩尔藩樊范菲啡芬纷汾枫风锋冯佛夫甫抚辅赋复盖干赣刚钢纲岗皋葛阁耿恭龚
宫巩贡构谷顾观馆贯广瑰规归闺轨桂郭国韩翰郝号核赫鹤贺横红后胡护沪户画怀淮欢环
焕黄徽回惠会绘获霍货机积姬绩极级冀济记纪继计家贾价驾监间简鉴见键舰剑姜蒋奖讲
娇骄轿节洁结谨进晋劲荆兢鲸经靖静镜竞净巨举娟卷爵觉决军竣浚郡楷课克恳宽旷况魁
昆扩阔莱来蓝澜琅廊郎劳蕾垒类棱厘黎里鲤莉励历连莲涟链恋练炼粮梁两辽廖临邻鳞凛
菱龄铃羚凌灵岭领琉刘楼卢庐炉鲁麓陆吕铝侣履绿峦轮伦论萝螺罗逻洛骆络玛码马麦满
蔓曼贸媒镁媚门萌蒙梦秘绵冕缅面闽鸣谋穆睦娜纳宁农浓欧鸥潘盘磐庞裴彭飘频聘苹萍
凭评颇扑铺蒲浦谱栖齐骑气千迁签谦黔钱潜墙蔷桥乔侨翘钦亲秦芹擎禽轻倾卿顷庆琼秋
邱区曲驱权劝鹊确荣蓉绒茹儒软阮蕊闰萨赛瑟莎纱闪陕擅膳赏韶邵绍舍设绅审声升胜圣
师狮诗时识势适仕释饰视试枢书淑曙蜀属术树数帅双硕朔烁丝寺颂诵苏酥肃随岁遂孙笋
梭台态谭坛檀谈汤棠涛题体恬条铁厅听汀桐瞳彤统头团托驼湾玩皖宛婉万网韦围伟苇纬
蔚魏渭卫温闻纹问乌吴梧芜雾务晤熙锡席习细霞峡侠厦鲜纤弦显现献县宪线襄湘乡响项
向萧霄谐写谢锌忻幸杏修须许叙絮绪续喧旋绚薛学勋熏询寻驯训亚岩颜严艳砚雁彦验杨
扬养样遥姚药椰业叶壹医颐仪彝邑裔忆议谊译异翌绎茵荫殷寅尹樱婴鹰应缨莹萤营荧赢
颖拥庸雍踊咏游犹釉余俞渝渔娱屿语郁喻峪御愈欲预鸳垣袁园员圆缘苑愿约跃钥粤阅耘
匀蕴韵赞藻泽斋詹湛彰漳张赵兆肇浙甄臻针侦诊阵征证郑织职执志制质钟衷种周轴朱诸
烛铸筑注驻专转撰篆庄装妆状准卓茁酌资咨孜棕踪综总纵邹组钻纂佐
"""

# Hand-picked two-character words: familiar, positive words fit for a brand.
CURATED_WORDS = """
昌盛 兴旺 繁荣 鼎盛 鸿运 恒昌 隆兴 永盛 兴隆 丰泰 富源 聚源 广源 瑞丰 泰丰
嘉禾 丰瑞 金盛 宏达 鸿达 通达 顺达 腾达 骏达 远达 锦程 前程 鹏程 宏图 鸿图 大业
伟业 鼎业 华业 富华 荣华 嘉华 精华 英华 光华 韶华 润华 新华 振华 兴华 春华 秋实
科技 创新 智能 数码 信息 网络 云端 星空 宇航 天宇 寰宇 环宇 太空 银河 星河 星辰
晨曦 朝阳 旭日 阳光 光明 明辉 辉煌 灿烂 金辉 华彩 彩虹 锦绣 锦华 锦程 锦天 锦泰
泰和 安泰 康泰 和泰 永泰 恒泰 长泰 鼎泰 祥泰 丰和 中和 太和 和润 和美 和谐
和顺 和鸣 和畅 祥和 祥瑞 瑞祥 吉祥 嘉祥 吉利 大吉 如意 顺意 顺心 顺风 顺通 通顺
亨通 亨达 亨利 亨泰 元亨 元泰 元丰 元通 元达 元盛 元和 元启 启明 启航 启元 启程
启点 启迪 启智 开元 开泰 开拓 拓展 拓新 远航 远景 远方 远见 远志 远东 东方 东升
东来 东盛 东辰 东信 东源 东润 东和 东泰 东华 东昌 南风 南方 南华 南山 南星 北辰
北斗 北极 西域 中天 中和 中泰 中联 中恒 中盛 中源 中达 中汇 中科
联合 联创 联盛 联华 联信 联达 联众 联恒 联泰 众诚 众信 众联 众创 众合 众力
合力 合众 合创 合盛 合信 合达 合美 合和 合源 合泰 信诚 信达 信德 信义 信和 信通
诚信 诚达 诚泰 诚和 诚远 诚品 诚源 诚创 诚盛 诚意 德信 德润 德和 德泰 德盛 德隆
德源 德华 德美 德诚 厚德 明德 弘德 崇德 尚德 立德 仁德 仁和 仁信 仁泰 仁达 义诚
义和 义信 礼和 智达 智诚 智信 智联 智慧 智源 智创 智航 智远 智行 睿智 睿达 睿信
睿通 睿思 睿博 睿和 博达 博信 博远 博创 博雅 博文 博华 博源 博瑞 博润 博泰 博学
雅致 雅居 雅韵 雅轩 雅博 雅美 雅泰 优品 优选 优信 优佳 优创 优联 优达 佳品 佳美
佳和 佳信 佳华 佳源 佳泰 佳诚 精品 精工 精益 精诚 精艺 精锐 精英 英才 英杰 英华
英豪 英姿 英博 俊杰 俊达 俊逸 飞扬 飞跃 飞翔 飞鸿 飞腾 飞达 飞越 腾飞 腾跃 腾云
腾龙 龙腾 龙跃 龙飞 龙翔 龙华 龙泰 龙盛 龙达 龙源 凤翔 凤鸣 凤仪 鸿鹄 鸿雁 鸿志
鸿泰 鸿昌 鸿盛 鸿业 鸿福 鸿瑞 鸿基 鸿信 鸿源 鹏飞 鹏达 鹏远 鹏华 鹏泰 鹏盛 鹏博
华夏 华宇 华信 华通 华泰 华盛 华联 华美 华源 华瑞 华安 华天 华创 华达 华腾
金桥 金鼎 金石 金源 金泰 金达 金信 金辰 金辉 金帆 金穗 金鹰 金凤 金龙 金诚 金瑞
银河 银座 银帆 银杏 宝丰 宝泰 宝华 宝源 宝盛 宝信 宝诚 宝瑞 玉泉 玉林 玉龙 玉兰
翡翠 琳琅 瑞达 瑞华 瑞信 瑞通 瑞泰 瑞源 瑞和 瑞恒 瑞康 瑞盈 瑞鑫 瑞驰 鑫源 鑫泰
鑫盛 鑫达 鑫华 鑫诚 鑫隆 鑫瑞 鑫辉 盈泰 盈丰 盈通 盈达 盈信 恒通 恒信 恒达 恒泰
恒盛 恒源 恒瑞 恒丰 恒久 恒远 恒新 恒安 恒康 永恒 永信 永达 永泰 永昌 永安 永康
永和 永年 长江 长青 长远 长风 长乐 长兴 长宏 长盛 长丰 长河 天成
天和 天华 天信 天泰 天盛 天恒 天润 天源 天瑞 天蓝 天马 天行 天骄 天韵 天籁
天地 乾坤 乾元 乾泰 坤泰 坤元 万通 万和 万福 万象 万方 万里 万家 万隆 万泰
百川 百年 百合 百福 百汇 千禧 千里 千帆 千盛 千秋 亿达 亿通 亿丰 亿源 亿家
海纳 海天 海韵 海蓝 海洋 海峰 海盛 海泰 海通 海达 海星 海润 海鸥 海燕 江南
江山 江海 江源 江河 山河 山水 青山 青云 青松 青竹 青禾 青藤 青鸟 翠竹 翠微 松柏
松涛 森林 绿洲 绿源 绿野 绿茵 绿叶 绿竹 绿色 春风 春晓 春雨 春光 春天 夏日
秋水 冬阳 四季 四海 五洲 五岳 六合 七星 八方 九州 九天 十方 一品 一心 一诺 一帆
一方 双赢 三和 三友 三立 三星 紫金 紫云 紫荆 紫薇 红日 红枫 蓝天
蓝海 蓝图 蓝鲸 蓝月 白云 白鹭 白桦 金色 彩云 彩霞 云霞 云海 云帆 云天 云端 云鹤
云龙 云翔 云杉 风华 风采 风云 风帆 风尚 时代 时尚 时空 新潮 新锐 新星 新程
新宇 新源 新泰 新天 新辰 新锐 新月 新颖 创意 创美 创佳 创优 创新 创达 创源 创远
创通 创盈 创辉 创艺 卓越 卓信 卓达 卓远 卓尔 卓群 卓然 超越 超群 超凡 超前 领航
领先 领秀 领域 先锋 先达 先行 先锐 引领 前沿 前进 向上 向阳 奋进 进取 上进 上品
上游 上源 优越 优胜 胜达 胜利 凯旋 凯达 凯瑞 凯盛 凯泰 凯信 凯利 凯源 凯华 凯丰
捷通 捷信 捷诚 迅达 迅捷 迅驰 速达 速通 快捷 驰骋 驰名 奔腾 骏马 骏驰
骐骥 麒麟 神州 祥云 瑞雪 甘泉 清泉 清源 清风 清华 清雅 清韵 明月 明珠 明星
明达 明远 明泰 明源 明信 明诚 明华 明辰 晨光 晨星 晨阳 晨曦 晨辉 曙光 晓光 晓月
旭光 旭辉 旭升 旭达 东旭 升华 升腾 高升 高远 高达 高科 高新 高盛 高扬 崇高 崇文
崇信 尚品 尚美 尚德 尚雅 尚信 尚和 尚华 嘉信 嘉诚 嘉华 嘉泰 嘉盛 嘉源 嘉瑞 嘉美
嘉年 嘉宾 嘉乐 美好 美满 美景 美誉 美嘉 美信 美达 美华 美源 美泰 美瑞 美联 美途
康达 康泰 康宁 康乐 康源 康华 康盛 康信 健康 安康 安达 安信 安泰 安和 安源 安盛
安宁 平安 平和 平泰 太平 和平 乐天 乐家 乐活 乐居 乐途 乐享 乐群 欢乐 欢聚 欣欣
欣荣 欣悦 悦达 悦华 悦美 悦来 悦享 喜来 喜乐 喜悦 福瑞 福泰 福源 福华 福达 福星
福祥 福满 福乐 禄泰 寿康 润达 润泰 润华 润丰 润和 润源 润泽 泽润 溢彩 流光 光辉
光耀 光远 光宇 耀华 耀达 辉达 辉泰 辉盛 灿华 煌达 兴达 兴泰 兴华 兴源 兴业
兴邦 兴盛 兴和 兴信 旺达 旺盛 盛达 盛世 盛泰 盛源 盛华 盛通 盛和 盛信 盛景 隆达
隆泰 隆源 隆盛 隆华 隆信 丰达 丰收 丰源 丰华 丰盛 丰润 丰年 富达 富泰 富华 富强
富盛 富通 富康 富民 富乐 贵宾 贵和 荣达 荣泰 荣盛 荣信 荣耀 荣光 荣昌 荣和 昌达
昌泰 昌华 昌源 昌信 昌和 昌隆 宏泰 宏源 宏盛 宏信 宏华 宏远 宏业 宏伟 宏大 伟达
伟创 伟信 伟华 伟泰 大成 大道 大有 大地 大鹏 大洋 成功 成达 成信 成泰
成华 成就 功成 卓成 建业 建华 建达 建信 立信 立达 立华 立新 立诚 立业 正信 正达
正泰 正源 正和 正德 正大 正道 方正 方圆 方达 方舟 方信 圆满 圆通 通泰 通和 通信
通源 通盛 通华 通利 利达 利源 利华 利泰 利民 利丰 益华 益源 益民 益康 益泰
汇达 汇泰 汇通 汇聚 汇智 汇信 聚达 聚信 聚丰 聚福 聚贤 聚力 聚能 聚星 贤达
群英 群星 群力 众星 星光 星火 星海 星月 星宇 星驰 星河 星耀 星瀚 瀚海 浩瀚 浩然
浩宇 浩泰 浩达 浩源 沛然 澜达 澄明 渊博 淳朴 朴实 实诚 实达 实业 诚实
坚实 坚强 强盛 强大 自强 图强 奋发 发达 发展 展鸿 展望 展宏 展翼 翼达 鹰飞 雄鹰
雄风 雄狮 狮王 虎跃 鹿鸣 鹤鸣 鹤翔 鸣翠 燕归 燕飞 雁鸣 锦鲤 骏业 鸿福 福瑞 泰来
艺林 艺苑 文华 文昌 文博 文轩 书香 墨香 翰墨 翰林 丹青 典雅 经典 卓雅 精致 致远
致和 致诚 致信 致达 至诚 至信 至尊 尊享 享誉 誉达 信誉 名扬 扬帆 帆远 远帆 征途
征程 鹏举 志远 志诚 志达 志鸿 志成 志高 宏志 壮志 凌云 凌霄 青霄 霄汉 云汉
汉唐 盛唐 唐风 宋韵 古韵 韵达 和韵 心怡 怡和 怡然 安然 悠然 欣然 蔚然 蔚蓝 湛蓝
碧海 碧水 碧云 桂花 兰亭 兰芳 梅园 竹韵 荷塘 芳华 芬芳 馨香 清香
暖阳 阳春 春晖 晖映 映辉 辉映 晶华 晶莹 琦玉 瑜伽 璀璨 瑾瑜 钧达 铭达 铭信
铭泰 铭源 铭华 铭远 鼎信 鼎华 鼎泰 鼎源 鼎丰 鼎新 鼎立 鼎力 锐达 锐创 锐意 锐新
峻达 峻岭 嵘达 岚山 峰达 峰华 高峰 巅峰 登峰 攀登 攀峰 山岳 岳华 嵩山 华山
昆仑 天山 天池 瑶池 瑶台 琼台 琼华 仙鹤 祥鹤 鹤年 松鹤 常青 常春
常乐 常胜 常新 恒新 日新 日升 日盛 月明 朗月 皓月 皓天 昊天 昊达 昊泰 昕达 昕泰
晟达 晟泰 晟华 晟源 昱达 昱华 晋达 晋升 晋华 益升 汇升 鼎升 步高 登高
瞻远 骏远 驰远 翔宇 翔达 翔泰 飞宇 宇达 宇泰 宇华 宇信 宇航 航天 航宇
航达 舟达 方舟 轻舟 扬帆 远洋 蓝洋 海洋 泛海 四通 八达 九鼎 九华 九州 十全
全胜 全能 全程 全通 全达 全盛 万全 万盛 万嘉 万源 万信 万华 万联 万众 万家 百家
千家 佳家 居家 家园 田园 乐园 花园 果园 茂源 茂盛 茂华 茂林 繁星 繁华 锦年 锦瑞
锦辉 锦源 锦信 锦达 锦江 锦城 锦秀 秀美 秀峰 灵秀 灵动 灵犀 灵通 聪慧 聪明 慧达
慧通 慧源 慧泰 慧心 匠心 同心 同创 同达 同盛 同泰 同源 同信 同和 同乐 同行 共赢
共创 共享 共荣 和合 协和 协力 协同 携手 牵手 友谊 友邦 友信 友和 邦达 邦泰 邦信
安邦 兴邦 立邦 温馨 温暖 暖心 贴心 用心 诚心 舒心 放心 安心 开心 欢心
"""

# Characters never drawn, by reason: stop-list.txt beside this script (the
# pool data test reads it too).
STOP_LIST_FILE = pathlib.Path(__file__).resolve().parent / "stop-list.txt"

# Words whose characters are fine but whose whole says something unfit for a
# brand, or that are words of the company form itself.
STOP_WORDS = """
公司 有限 集团 企业 股份 工厂 中国 国家 政府 人民 党员 主席 总统 书记 部长 警察
军队 部队 士兵 战士 学生 老师 医生 医院 病人 孩子 儿子 女儿 父亲 母亲 老婆 丈夫 妻子
先生 小姐 女士 男人 女人 美女 帅哥 老公 同学 朋友 大家 自己 大学 学校 小学 中学 宝宝
地狱 升天 归西 西天 入土 安息 长眠 永别
"""

LEAD_CHARS = ("梦邦酷福东圣同利吉凯美瑞星泽千胜科龙兰博正惠嘉联悦奥维中风云德月天通万真欧达元亚信羽飞"
              "宝彩尚富高盛百汇华海世迈新冠远泰顺茂润亿启凡康智金银微爱振耀苏贝优蓝雷双玉创清精大白全速水时缘花铁")


# ---------------------------------------------------------------- sources

def read_gbk(name):
    return (KNOWLEDGE / name).read_bytes().decode("gbk", errors="replace")


def is_level1(ch):
    """A GB2312 level-1 hanzi (first byte 0xB0 to 0xD7)."""
    try:
        b = ch.encode("gb2312")
    except UnicodeEncodeError:
        return False
    return len(b) == 2 and 0xB0 <= b[0] <= 0xD7 and 0xA1 <= b[1] <= 0xFE


def name_table():
    """Characters of the name-character table with their Kangxi count."""
    return {ch: int(count or 0) for ch, count in re.findall(r"\u221a(.)\|(\d*)\|", read_gbk("NameCharStrokeList.txt"))}


def kangxi_known():
    """Characters any stroke table gives a count above 0."""
    known = {ch for ch, count in name_table().items() if count > 0}
    known |= {ch for ch, count in re.findall(r"\u221a(.)\|.\|(\d+)\|", read_gbk("TraditionalStrokeList.txt")) if int(count) > 0}
    known |= {ch for ch, count in re.findall(r"(\S) ?(\d+)", read_gbk("KangxiStrokeList.txt")) if int(count) > 0}
    return known


def elements():
    found = set()
    for line in read_gbk("ElementStrokeTable.txt").splitlines():
        match = re.match(r"\u201c[金木水火土]\u201d\uff1a(.*)", line)
        if match:
            found.update(match.group(1).strip())
    return found


def pinyins():
    found = set()
    for line in read_gbk("PinyinTable.txt").splitlines():
        parts = line.split("|")
        if len(parts) >= 3 and (parts[1] or parts[2]):
            found.add(parts[0])
    return found


def simplified_strokes():
    """kTotalStrokes of every GB2312 hanzi, keyed by character."""
    numbers = [int(n) for n in re.findall(r"\d+", (KNOWLEDGE / "SimplifiedStrokeArray.inc").read_text())]
    strokes = {}
    for index, count in enumerate(numbers):
        code = bytes([0xB0 + index // 94, 0xA1 + index % 94])
        try:
            strokes[code.decode("gb2312")] = count
        except UnicodeDecodeError:
            pass
    return strokes


def essay_words():
    """Two-character words of the essay with their weights."""
    if not ESSAY.exists():
        sys.exit(f"{ESSAY} not found (apt-get install rime-essay)")
    weights = {}
    for line in ESSAY.read_text(encoding="utf-8").splitlines():
        parts = line.split("\t")
        if len(parts) >= 2 and len(parts[0]) == 2 and parts[1].isdigit():
            weights[parts[0]] = weights.get(parts[0], 0) + int(parts[1])
    return weights


# ---------------------------------------------------------------- pools

def unique(items):
    seen, out = set(), []
    for item in items:
        if item not in seen:
            seen.add(item)
            out.append(item)
    return out


def gbk_order(text):
    return text.encode("gbk")


def stop_characters():
    lines = STOP_LIST_FILE.read_text(encoding="utf-8").splitlines()
    return {ch for line in lines if not line.startswith("#") for ch in line if not ch.isspace()}


def build_pools():
    stop = stop_characters()
    known = kangxi_known() & elements() & pinyins()
    candidates = set(name_table()) | {ch for ch in BRAND_CHARS + MORE_BRAND_CHARS if not ch.isspace()}
    kept = sorted((ch for ch in candidates if is_level1(ch) and ch in known and ch not in stop), key=gbk_order)
    strokes = simplified_strokes()
    short = [ch for ch in kept if strokes.get(ch, 99) <= SHORT_MAX_STROKES]

    kept_set = set(kept)
    brand = {ch for ch in BRAND_CHARS + MORE_BRAND_CHARS if ch in kept_set}
    stop_words = set(STOP_WORDS.split())
    fit = lambda word: len(word) == 2 and all(ch in kept_set for ch in word) and word not in stop_words
    words = [w for w in unique(CURATED_WORDS.split()) if fit(w)]
    chosen = set(words)
    ranked = sorted(((weight, word) for word, weight in essay_words().items()
                     if fit(word) and any(ch in brand for ch in word) and word not in chosen),
                    key=lambda item: (-item[0], gbk_order(item[1])))
    words += [word for _, word in ranked[:max(0, WORD_COUNT - len(words))]]

    return {
        "shortNamePool.txt": "".join(short),
        "longNamePool.txt": "".join(kept),
        "wordPool.txt": "".join(words),
        "leadCharPool.txt": LEAD_CHARS,
    }


def main():
    check = "--check" in sys.argv[1:]
    pools = build_pools()
    stale = []
    for name, text in pools.items():
        data = text.encode("gbk")
        path = OUT / name
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(name)
        else:
            path.write_bytes(data)
    sizes = ", ".join(f"{name} {len(text) // (2 if name == 'wordPool.txt' else 1)}" for name, text in pools.items())
    if stale:
        sys.exit("stale (run tools/generation/make_pools.py): " + " ".join(stale))
    print(("pools up to date: " if check else "pools written: ") + sizes)


if __name__ == "__main__":
    main()
